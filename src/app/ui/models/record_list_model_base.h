#pragma once

#include <QAbstractListModel>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tarvio::ui {

// What QML sees of every `RecordListModel<Record>`: the rows' roles, their count and one row as
// its record (a gadget whose properties QML reads by name).
class RecordListModelBase : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  using QAbstractListModel::QAbstractListModel;

  int count() const { return rowCount(); }
  // The record of a row; an invalid value outside the rows.
  Q_INVOKABLE QVariant at(int row) const {
    return row >= 0 && row < count() ? recordAt(row) : QVariant();
  }

 signals:
  void countChanged();

 protected:
  virtual QVariant recordAt(int row) const = 0;
};

}  // namespace tarvio::ui
