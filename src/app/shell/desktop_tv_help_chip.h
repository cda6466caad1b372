#pragma once

#include <QObject>
#include <QString>

namespace tarvio::shell {

// One key hint of the help bar: the key and what it does.
struct DesktopTvHelpChip {
  Q_GADGET
  Q_PROPERTY(QString key MEMBER key)
  Q_PROPERTY(QString meaning MEMBER meaning)

 public:
  QString key;
  QString meaning;

  friend bool operator==(const DesktopTvHelpChip&, const DesktopTvHelpChip&) = default;
};

}  // namespace tarvio::shell
