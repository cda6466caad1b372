#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvio::ui {

// The one way a row shows a name from a panel (a channel, a category, a title): on one line, its
// bidirectional text isolated. The row's text elides at the end.
class TvDisplayName : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  Q_INVOKABLE static QString line(const QString& name);
};

}  // namespace tarvio::ui
