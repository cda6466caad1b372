/*
 * Holds the covers of a lane and a parallel list of favourite flags, and turns each new cover list
 * into row moves, inserts, removals and in-place changes. setItems() matches old and new rows by
 * identity, while moveRow() and insertRow() change both vectors between the begin and end calls
 * views rely on. The two vectors must keep the same length. New or replaced rows start with a
 * false flag, so favourites are to be set again after the items.
 */
#include "home/cosmic_cover_list_model.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "home/cosmic_channel_accent.h"

namespace tarvio::home {

CosmicCoverListModel::CosmicCoverListModel(QObject* parent) : QAbstractListModel(parent) {}

void CosmicCoverListModel::setItems(std::vector<CosmicCoverItem> items) {
  if (items == m_items) return;
  std::vector<std::string> keys;  // of the rows as they stand, kept in step with m_items
  keys.reserve(m_items.size());
  for (const auto& item : m_items) keys.push_back(coverIdentity(item));
  // Tells a row whose cover is leaving from one whose cover is needed further down.
  std::unordered_set<std::string> wanted;
  for (const auto& item : items) wanted.insert(coverIdentity(item));

  // Rows before the one being worked on never shift again, so the changed span stays true.
  std::optional<std::pair<std::size_t, std::size_t>> changed;
  // Also handles a cover with the same identity but new content, such as another title. The span
  // runs from the first to the last replaced row, so unchanged rows between them are reported too.
  const auto replaceAt = [&](std::size_t row, CosmicCoverItem& item) {
    if (m_items[row] == item) return;
    m_items[row] = std::move(item);
    m_favorites[row] = false;
    changed = changed ? std::pair{changed->first, row} : std::pair{row, row};
  };
  // Row by row the list becomes the new one: each step leaves row `row` holding items[row].
  std::size_t row = 0;
  // Example: A B C becoming C A D. Row 0 wants C, found at 2, and moves it up: C A B. Row 1
  // already holds A. Row 2 wants D, and B is not wanted any more, so D takes its place.
  for (; row < items.size() && row < m_items.size(); ++row) {
    const std::string key = coverIdentity(items[row]);
    if (keys[row] == key) {
      replaceAt(row, items[row]);
      continue;
    }
    // The search starts after `row` because the rows before it are settled.
    const auto later =
        std::find(keys.begin() + static_cast<std::ptrdiff_t>(std::min(row + 1, keys.size())),
                  keys.end(), key);
    if (later != keys.end()) {
      const auto from = static_cast<std::size_t>(later - keys.begin());
      moveRow(from, row);
      // Repeats on the keys what moveRow() did to the items; otherwise later lookups would give
      // wrong rows.
      std::rotate(keys.begin() + static_cast<std::ptrdiff_t>(row), later, later + 1);
      replaceAt(row, items[row]);
    } else if (!wanted.contains(keys[row])) {
      keys[row] = key;
      replaceAt(row, items[row]);
    } else {
      // The cover standing here is still wanted later, so it is pushed down rather than
      // overwritten: A B becoming X A first turns into X A B, and the surplus B is cut at the end.
      insertRow(row, std::move(items[row]));
      keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(row), key);
    }
  }
  // Sent before the tail grows or shrinks, while the collected row numbers still fit the list.
  if (changed) {
    emit dataChanged(index(static_cast<int>(changed->first)),
                     index(static_cast<int>(changed->second)));
  }
  if (row < items.size()) {
    // The rest is new: one range at the end.
    beginInsertRows({}, static_cast<int>(row), static_cast<int>(items.size()) - 1);
    for (; row < items.size(); ++row) m_items.push_back(std::move(items[row]));
    m_favorites.resize(m_items.size(), false);
    endInsertRows();
  } else if (m_items.size() > items.size()) {
    // The last row is inclusive: going from 5 rows to 3 removes rows 3 to 4.
    beginRemoveRows({}, static_cast<int>(items.size()), static_cast<int>(m_items.size()) - 1);
    m_items.resize(items.size());
    m_favorites.resize(items.size());
    endRemoveRows();
  }
  // Also sent when the covers changed but their number did not.
  emit countChanged();
}

void CosmicCoverListModel::moveRow(std::size_t from, std::size_t to) {
  // Only ever forwards in the list: `from` lies after `to`.
  beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, static_cast<int>(to));
  const auto at = [](auto& v, std::size_t i) { return v.begin() + static_cast<std::ptrdiff_t>(i); };
  // Brings one element to the front of the span and shifts the others down by one: with `from` 2
  // and `to` 0, A B C becomes C A B. The flags turn the same way to stay with their covers.
  std::rotate(at(m_items, to), at(m_items, from), at(m_items, from + 1));
  std::rotate(at(m_favorites, to), at(m_favorites, from), at(m_favorites, from + 1));
  endMoveRows();
}

void CosmicCoverListModel::insertRow(std::size_t at, CosmicCoverItem item) {
  beginInsertRows({}, static_cast<int>(at), static_cast<int>(at));
  m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  m_favorites.insert(m_favorites.begin() + static_cast<std::ptrdiff_t>(at), false);
  endInsertRows();
}

void CosmicCoverListModel::setFavorites(std::vector<bool> favorites) {
  // Missing flags become false and surplus ones are dropped before the comparison, so only flags
  // of real rows can cause a signal.
  favorites.resize(m_items.size(), false);
  if (favorites == m_favorites) return;
  m_favorites = std::move(favorites);
  // Naming the role spares the views a refresh of titles and pictures.
  if (!m_items.empty()) emit dataChanged(index(0), index(count() - 1), {favoriteRole});
}

int CosmicCoverListModel::rowCount(const QModelIndex& parent) const {
  // A flat list: a row has no children.
  return parent.isValid() ? 0 : count();
}

QVariant CosmicCoverListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const CosmicCoverItem& item = m_items[row];
  const auto* live = std::get_if<CosmicLiveCover>(&item);
  switch (role) {
    case titleRole:
      return QString::fromStdString(coverTitle(item));
    case imageUrlRole:
      return QString::fromStdString(coverImageUrl(item).value_or(std::string()));
    case kindRole:
      return std::holds_alternative<CosmicMovieCover>(item)    ? QStringLiteral("movie")
             : std::holds_alternative<CosmicSeriesCover>(item) ? QStringLiteral("series")
                                                               : QStringLiteral("live");
    case rankRole:
      return live != nullptr ? live->trendingRank.value_or(0) : 0;
    case accentRole:
      // Computed from the title for every kind, not just live covers.
      return CosmicChannelAccent::of(QString::fromStdString(coverTitle(item)));
    case favoriteRole:
      // A live cover reports false whatever its stored flag says.
      return live == nullptr && m_favorites[row];
    default:
      return {};
  }
}

QHash<int, QByteArray> CosmicCoverListModel::roleNames() const {
  return {{titleRole, "title"}, {imageUrlRole, "imageUrl"}, {kindRole, "kind"},
          {rankRole, "rank"},   {accentRole, "accent"},     {favoriteRole, "favorite"}};
}

}  // namespace tarvio::home
