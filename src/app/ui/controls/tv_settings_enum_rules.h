#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tarvio::ui {

// The stepping rules of an enum settings row: where Left and Right land, and its hint.
class TvSettingsEnumRules : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // The entry a step of +1 or -1 reports: wraps at both ends, a value not in the list counts
  // as the first; -1 when there is nothing to report.
  Q_INVOKABLE static int steppedIndex(const QVariantList& values, const QVariant& value, int step);
  Q_INVOKABLE static QString steppingSubtitle(const QString& label);
};

}  // namespace tarvio::ui
