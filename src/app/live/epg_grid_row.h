#pragma once

#include <QObject>
#include <QString>

namespace tarvio::live {

// One line of the guide grid sheet as QML draws it: a day label, or a programme.
struct EpgGridRow {
  Q_GADGET
  Q_PROPERTY(bool dayLine MEMBER dayLine)
  Q_PROPERTY(QString time MEMBER time)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString duration MEMBER duration)
  Q_PROPERTY(QString description MEMBER description)
  Q_PROPERTY(QString details MEMBER details)
  Q_PROPERTY(bool live MEMBER live)
  Q_PROPERTY(bool replayable MEMBER replayable)
  Q_PROPERTY(bool dimReplay MEMBER dimReplay)

 public:
  bool dayLine = false;
  QString time;   // a day line: its label
  QString title;  // a day line: ""
  QString duration;
  QString description;
  QString details;
  bool live = false;
  bool replayable = false;
  // A past programme of an archived channel that cannot be chosen.
  bool dimReplay = false;

  bool operator==(const EpgGridRow&) const = default;
};

}  // namespace tarvio::live
