#pragma once

#include <QColor>
#include <QObject>
#include <QString>

namespace tarvio::shell {

// One quick-navigation chip of the title bar; active while the location begins with its path.
struct DesktopTitleChip {
  Q_GADGET
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString path MEMBER path)
  Q_PROPERTY(QColor accent MEMBER accent)
  Q_PROPERTY(bool active MEMBER active)

 public:
  QString label;
  QString path;
  QColor accent;
  bool active = false;

  friend bool operator==(const DesktopTitleChip&, const DesktopTitleChip&) = default;
};

}  // namespace tarvio::shell
