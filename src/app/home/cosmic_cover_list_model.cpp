#include "home/cosmic_cover_list_model.h"

#include <utility>

#include "home/cosmic_channel_accent.h"

namespace tarvio::home {

CosmicCoverListModel::CosmicCoverListModel(QObject* parent) : QAbstractListModel(parent) {}

void CosmicCoverListModel::setItems(std::vector<CosmicCoverItem> items) {
  beginResetModel();
  m_items = std::move(items);
  m_favorites.assign(m_items.size(), false);
  endResetModel();
  emit countChanged();
}

void CosmicCoverListModel::setFavorites(std::vector<bool> favorites) {
  favorites.resize(m_items.size(), false);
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
