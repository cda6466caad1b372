#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tarvio::ui {

// "Sport (120)": a category name with its item count; the name alone when the count is unknown.
class CategoryCountLabel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // `count` undefined or null: no count known.
  Q_INVOKABLE static QString label(const QString& name, const QVariant& count);
};

}  // namespace tarvio::ui
