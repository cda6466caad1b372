#pragma once

#include <cstdint>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/records/epg_entry.h"

namespace tarvio::live {

// What the preview pane prints of one programme (now or next): the title ("—" without a
// programme), its times, description and facts, and how far it has run. Replaced whole.
struct LiveProgrammeInfo {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(bool exists MEMBER exists)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString timeRange MEMBER timeRange)
  Q_PROPERTY(QString description MEMBER description)
  Q_PROPERTY(QString facts MEMBER facts)
  Q_PROPERTY(bool showProgress MEMBER showProgress)
  Q_PROPERTY(double progress MEMBER progress)
  Q_PROPERTY(QString percentText MEMBER percentText)

 public:
  // None: no programme. `nowSecs` places the progress.
  static LiveProgrammeInfo of(const data::EpgEntry* entry, std::int64_t nowSecs);

  bool exists = false;
  QString title = QStringLiteral("\u2014");
  QString timeRange;
  QString description;
  // Genre, year, "★ " rating and actors, those given, joined by " · ".
  QString facts;
  bool showProgress = false;
  double progress = 0;
  QString percentText;

  bool operator==(const LiveProgrammeInfo&) const = default;
};

}  // namespace tarvio::live
