#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tarvio::ui {

// Which picture addresses from a panel are loaded at all: http and https with a host. Anything
// else (file:, qrc:, data:, a bare path) shows the fallback, so a panel cannot make the program
// read a local file or one of its own resources.
class TvPictureAddress : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  static bool isLoadable(const QUrl& url);
  // The trimmed address as a URL when it is loadable, else an empty URL.
  Q_INVOKABLE static QUrl loadable(const QString& address);
};

}  // namespace tarvio::ui
