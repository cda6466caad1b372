#pragma once

#include <QObject>
#include <QString>

namespace tarvio::live {

// One row of the archive sheet as QML draws it.
struct ArchiveEpgRow {
  Q_GADGET
  Q_PROPERTY(QString time MEMBER time)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString duration MEMBER duration)
  Q_PROPERTY(bool live MEMBER live)
  Q_PROPERTY(bool replayable MEMBER replayable)

 public:
  QString time;
  QString title;
  QString duration;
  bool live = false;
  bool replayable = false;

  bool operator==(const ArchiveEpgRow&) const = default;
};

}  // namespace tarvio::live
