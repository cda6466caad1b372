#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include <QObject>

#include "ui/models/record_list_model.h"

namespace tarvio::ui {

// The inner lists of a list whose rows each hold a list (a lane of items per row): one
// `RecordListModel<Record>` per slot, made on first use and kept while the owner lives, so a
// row's delegate keeps its list across changes and the list changes in place.
template <class Record>
class RecordListModelPool {
 public:
  explicit RecordListModelPool(QObject* owner) : m_owner(owner) {}

  // The list of `slot`, now holding `rows`.
  RecordListModelBase* set(std::size_t slot, std::vector<Record> rows) {
    if (slot >= m_models.size()) m_models.resize(slot + 1, nullptr);
    if (!m_models[slot]) m_models[slot] = new RecordListModel<Record>(m_owner);
    m_models[slot]->setRows(std::move(rows));
    return m_models[slot];
  }

 private:
  QObject* m_owner;
  std::vector<RecordListModel<Record>*> m_models;  // children of the owner
};

}  // namespace tarvio::ui
