#pragma once

#include <QObject>
#include <QString>

namespace tarvio::live {

// One row of the in-player quick list as QML draws it: a channel row (rich) or a plain row
// titled with its label.
struct PlayerQuickListRow {
  Q_GADGET
  Q_PROPERTY(bool rich MEMBER rich)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString logo MEMBER logo)
  Q_PROPERTY(QString badge MEMBER badge)
  Q_PROPERTY(QString programme MEMBER programme)
  Q_PROPERTY(QString programmeTime MEMBER programmeTime)
  Q_PROPERTY(double progress MEMBER progress)
  Q_PROPERTY(bool current MEMBER current)
  Q_PROPERTY(bool previewing MEMBER previewing)

 public:
  bool rich = false;
  QString label;
  // "<number>. <name>".
  QString title;
  // An http or https address; "" shows the TV icon.
  QString logo;
  QString badge;
  // The programme on air, "—" without one.
  QString programme;
  QString programmeTime;
  // 0: no bar.
  double progress = 0;
  bool current = false;
  bool previewing = false;

  bool operator==(const PlayerQuickListRow&) const = default;
};

}  // namespace tarvio::live
