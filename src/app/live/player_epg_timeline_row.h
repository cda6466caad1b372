#pragma once

#include <QObject>
#include <QString>

namespace tarvio::live {

// One row of the guide timeline sheet as QML draws it.
struct PlayerEpgTimelineRow {
  Q_GADGET
  Q_PROPERTY(QString time MEMBER time)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(bool live MEMBER live)
  Q_PROPERTY(bool future MEMBER future)
  Q_PROPERTY(int mark MEMBER mark)

 public:
  QString time;
  QString title;
  bool live = false;
  bool future = false;
  int mark = 0;  // PlayerEpgTimelineSheet::Mark

  bool operator==(const PlayerEpgTimelineRow&) const = default;
};

}  // namespace tarvio::live
