#pragma once

#include <cstdint>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "support/time/clock.h"

namespace tarvio::data {

// The favourites of one kind of item, kept per account in the table favorites. Built for
// LiveStream ("live"), VodStream ("vod") and SeriesListItem ("series"): FavoriteLiveDao,
// FavoriteVodDao and FavoriteSeriesDao. A favourite keeps the item's id, name, picture and
// category; read back, every other field of the record has a fixed value and the category name
// is "Favorite". Every change marks the sync section "favorites" after it succeeded; database
// errors reach the caller.
template <class Record>
class FavoriteDao {
 public:
  explicit FavoriteDao(DatabaseHelper& helper,
                       const support::Clock& clock = support::Clock::system());

  // Stores the item as the account's newest favourite, replacing an earlier row of it whole.
  QCoro::Task<void> addFavorite(std::int64_t accountId, Record item);
  // Marks the section also when the item was no favourite.
  QCoro::Task<void> removeFavorite(std::int64_t accountId, std::int64_t contentId);
  QCoro::Task<bool> isFavorite(std::int64_t accountId, std::int64_t contentId);
  QCoro::Task<std::int64_t> count(std::int64_t accountId);
  // Oldest first (by sort order, then time of adding).
  QCoro::Task<std::vector<Record>> getFavorites(std::int64_t accountId);

 private:
  DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
};

}  // namespace tarvio::data
