/*
 * Serves the category rail's rows to QML from a vector that stays with its owner and is fetched
 * again through the ListOf function on each read. m_rows is the count announced at the last reset,
 * so listChanged() has to follow a change of the vector before views see it. The selection is kept
 * as an id, not a row, so it carries over a reset.
 */
#include "live/live_category_list_model.h"

#include <utility>

#include <QString>

#include "live/channel_list_tile_values.h"
#include "ui/controls/category_count_label.h"

namespace tarvio::live {

LiveCategoryListModel::LiveCategoryListModel(QObject* parent) : QAbstractListModel(parent) {}

void LiveCategoryListModel::setSource(ListOf list) {
  m_list = std::move(list);
  listChanged();
}

void LiveCategoryListModel::listChanged() {
  beginResetModel();
  m_rows = m_list ? static_cast<int>(m_list().size()) : 0;
  endResetModel();
  emit countChanged();
}

// Checks the row against the announced count and against the vector as it is now, which may have
// shrunk since the last reset.
const data::LiveCategory* LiveCategoryListModel::at(int row) const {
  if (!m_list || row < 0 || row >= m_rows) return nullptr;
  const auto& rows = m_list();
  return row < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(row)] : nullptr;
}

int LiveCategoryListModel::rowOf(const std::optional<std::string>& id) const {
  if (!id) return -1;
  for (int i = 0; i < m_rows; ++i) {
    if (const auto* row = at(i); row && row->categoryId == *id) return i;
  }
  return -1;
}

int LiveCategoryListModel::indexForId(const std::optional<std::string>& id) const {
  const int row = rowOf(id);
  return row < 0 ? 0 : row;
}

void LiveCategoryListModel::setSelectedId(std::optional<std::string> id) {
  if (id == m_selectedId) return;
  // The old row has to be looked up before the id is overwritten. Moving from row 2 to row 5
  // signals those two rows; an id without a row gives -1 and is skipped.
  const int before = rowOf(m_selectedId);
  m_selectedId = std::move(id);
  const int after = rowOf(m_selectedId);
  for (const int row : {before, after}) {
    if (row >= 0) emit dataChanged(index(row), index(row), {selectedRole});
  }
}

int LiveCategoryListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_rows;
}

QVariant LiveCategoryListModel::data(const QModelIndex& index, int role) const {
  const data::LiveCategory* row = at(index.row());
  if (!row) return {};
  switch (role) {
    case titleRole:
      // The rail shows the count only when the category has one.
      return ui::CategoryCountLabel::label(
          QString::fromStdString(row->categoryName),
          row->channelCount > 0 ? QVariant::fromValue<qint64>(row->channelCount) : QVariant());
    case iconUrlRole:
      return QString::fromStdString(
          ChannelListTileValues::loadableImageUrl(row->categoryImage.value_or(std::string())));
    case selectedRole:
      // With nothing selected the empty optional equals no id, so this is false.
      return m_selectedId == row->categoryId;
    case categoryIdRole:
      return QString::fromStdString(row->categoryId);
    default:
      return {};
  }
}

QHash<int, QByteArray> LiveCategoryListModel::roleNames() const {
  return {{titleRole, "title"},
          {iconUrlRole, "iconUrl"},
          {selectedRole, "selected"},
          {categoryIdRole, "categoryId"}};
}

}  // namespace tarvio::live
