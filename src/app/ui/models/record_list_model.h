#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include <QHash>
#include <QMetaProperty>

#include "ui/models/record_list_model_base.h"

namespace tarvio::ui {

// A list of records for QML. `Record` is a Q_GADGET with `operator==`; each of its properties
// is a role of the same name, so a delegate takes `required property string label`.
template <class Record>
class RecordListModel : public RecordListModelBase {
 public:
  using RecordListModelBase::RecordListModelBase;

  // Rows that stay are updated in place and a longer or shorter list grows or shrinks at its end,
  // never a reset, so a focused delegate keeps its place; an equal list changes nothing.
  void setRows(std::vector<Record> rows) {
    if (rows == m_rows) return;
    const std::size_t kept = std::min(rows.size(), m_rows.size());
    std::size_t firstChanged = kept;
    std::size_t lastChanged = 0;
    for (std::size_t row = 0; row < kept; ++row) {
      if (rows[row] == m_rows[row]) continue;
      firstChanged = std::min(firstChanged, row);
      lastChanged = row;
      m_rows[row] = std::move(rows[row]);
    }
    if (firstChanged < kept) {
      emit dataChanged(index(static_cast<int>(firstChanged)), index(static_cast<int>(lastChanged)));
    }
    const std::size_t before = m_rows.size();
    if (rows.size() > kept) {
      beginInsertRows({}, static_cast<int>(kept), static_cast<int>(rows.size()) - 1);
      for (std::size_t row = kept; row < rows.size(); ++row) m_rows.push_back(std::move(rows[row]));
      endInsertRows();
    } else if (m_rows.size() > kept) {
      beginRemoveRows({}, static_cast<int>(kept), static_cast<int>(m_rows.size()) - 1);
      m_rows.resize(kept);
      endRemoveRows();
    }
    if (m_rows.size() != before) emit countChanged();
  }
  // As `setRows` while every row keeps its `key` (a delegate that holds its row's identity, such
  // as a focus lane it registered, stays right); any other change makes all delegates anew.
  template <class Key>
  void setRows(std::vector<Record> rows, Key key) {
    const bool sameKeys = std::equal(rows.begin(), rows.end(), m_rows.begin(), m_rows.end(),
                                     [&key](const Record& a, const Record& b) {
                                       return std::invoke(key, a) == std::invoke(key, b);
                                     });
    if (sameKeys) return setRows(std::move(rows));
    const std::size_t before = m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (m_rows.size() != before) emit countChanged();
  }
  const std::vector<Record>& rows() const { return m_rows; }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const int property = role - kFirstRole;
    const QMetaObject& meta = Record::staticMetaObject;
    if (!index.isValid() || index.row() >= rowCount() || property < 0 ||
        property >= meta.propertyCount())
      return {};
    return meta.property(property).readOnGadget(&m_rows[static_cast<std::size_t>(index.row())]);
  }
  QHash<int, QByteArray> roleNames() const override {
    QHash<int, QByteArray> names;
    const QMetaObject& meta = Record::staticMetaObject;
    for (int i = 0; i < meta.propertyCount(); ++i)
      names.insert(kFirstRole + i, meta.property(i).name());
    return names;
  }

 protected:
  QVariant recordAt(int row) const override {
    return QVariant::fromValue(m_rows[static_cast<std::size_t>(row)]);
  }

 private:
  static constexpr int kFirstRole = Qt::UserRole + 1;
  std::vector<Record> m_rows;
};

}  // namespace tarvio::ui
