#pragma once

#include <QObject>
#include <QString>

namespace tarvio::live {

// One row of the in-player guide panel as QML draws it.
struct PlayerArchiveEpgRow {
  Q_GADGET
  Q_PROPERTY(QString time MEMBER time)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString subtitle MEMBER subtitle)
  Q_PROPERTY(int kind MEMBER kind)
  Q_PROPERTY(int trailing MEMBER trailing)

 public:
  QString time;
  QString title;
  QString subtitle;
  int kind = 0;      // PlayerArchiveEpgOverlay::Kind
  int trailing = 0;  // PlayerArchiveEpgOverlay::Trailing

  bool operator==(const PlayerArchiveEpgRow&) const = default;
};

}  // namespace tarvio::live
