#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvio::sports {

// The card rules the hub's QML reads directly.
class SportsHubLook : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // The network badge's letter: the trimmed name's first character in capitals, else "?".
  Q_INVOKABLE static QString initialOf(const QString& name);
  // The tab bar's and the cards' wide layout: at least 720 logical pixels.
  Q_INVOKABLE static bool wide(double width);
};

}  // namespace tarvio::sports
