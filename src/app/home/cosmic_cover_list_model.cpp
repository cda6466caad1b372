#include "home/cosmic_cover_list_model.h"

#include <algorithm>
#include <utility>

#include "home/cosmic_channel_accent.h"

namespace tarvio::home {

CosmicCoverListModel::CosmicCoverListModel(QObject* parent) : QAbstractListModel(parent) {}

void CosmicCoverListModel::setItems(std::vector<CosmicCoverItem> items) {
  if (items == m_items) return;
  // In place where the rows stay: a reset would drop the focused tile and the list's position.
  const std::size_t kept = std::min(items.size(), m_items.size());
  std::size_t firstChanged = kept;
  std::size_t lastChanged = 0;
  for (std::size_t row = 0; row < kept; ++row) {
    if (items[row] == m_items[row]) continue;
    firstChanged = std::min(firstChanged, row);
    lastChanged = row;
    m_items[row] = std::move(items[row]);
    m_favorites[row] = false;
  }
  if (firstChanged < kept) {
    emit dataChanged(index(static_cast<int>(firstChanged)), index(static_cast<int>(lastChanged)));
  }
  if (items.size() > kept) {
    beginInsertRows({}, static_cast<int>(kept), static_cast<int>(items.size()) - 1);
    for (std::size_t row = kept; row < items.size(); ++row)
      m_items.push_back(std::move(items[row]));
    m_favorites.resize(m_items.size(), false);
    endInsertRows();
  } else if (m_items.size() > kept) {
    beginRemoveRows({}, static_cast<int>(kept), static_cast<int>(m_items.size()) - 1);
    m_items.resize(kept);
    m_favorites.resize(kept);
    endRemoveRows();
  }
  emit countChanged();
}

void CosmicCoverListModel::setFavorites(std::vector<bool> favorites) {
  favorites.resize(m_items.size(), false);
  if (favorites == m_favorites) return;
  m_favorites = std::move(favorites);
  if (!m_items.empty()) emit dataChanged(index(0), index(count() - 1), {favoriteRole});
}

int CosmicCoverListModel::rowCount(const QModelIndex& parent) const {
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
      return CosmicChannelAccent::of(QString::fromStdString(coverTitle(item)));
    case favoriteRole:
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
