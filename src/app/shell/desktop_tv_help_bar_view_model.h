#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tarvio::shell {

// The strip of key hints at the top of every shell page: the menu button, nine chips (the same
// texts in every language) and the version chip.
class DesktopTvHelpBarViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList chips READ chips CONSTANT)
  Q_PROPERTY(QString menuLabel READ menuLabel CONSTANT)
  Q_PROPERTY(QString menuTooltip READ menuTooltip CONSTANT)
  Q_PROPERTY(QString version READ version CONSTANT)

 public:
  using QObject::QObject;

  // Each: key and meaning.
  static QVariantList chips();
  static QString menuLabel() { return QStringLiteral("Meniu"); }
  static QString menuTooltip();
  // "v", the release name, "+" and the build number, without spaces.
  static QString version();
};

}  // namespace tarvio::shell
