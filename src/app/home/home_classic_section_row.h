#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/models/record_list_model_base.h"

namespace tarvio::home {

// One titled lane of the classic home as QML shows it: its focus lane, what its tiles are and
// its items (a list of `HomeClassicLaneItem`, the same list for the same lane).
struct HomeClassicSectionRow {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(int lane MEMBER lane)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(bool channels MEMBER channels)
  Q_PROPERTY(bool movies MEMBER movies)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* items MEMBER items)

 public:
  int lane = 0;  // a HomeFocusLane value
  QString title;
  bool channels = false;  // channel tiles; else posters
  bool movies = false;    // movie posters; else series posters
  ui::RecordListModelBase* items = nullptr;
  bool operator==(const HomeClassicSectionRow&) const = default;
};

}  // namespace tarvio::home
