#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/models/record_list_model_base.h"

namespace tarvio::home {

// One row of the genre section as QML shows it: its title, its focus lane (none for a plain
// row) and its entries (a list of `HomeGenreEntry`, the same list for the same row position).
struct HomeGenreRow {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(int lane MEMBER lane)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* entries MEMBER entries)

 public:
  QString title;
  int lane = -1;  // a HomeFocusLane value, or none
  ui::RecordListModelBase* entries = nullptr;
  bool operator==(const HomeGenreRow&) const = default;
};

}  // namespace tarvio::home
