/*
 * Picks one time to sort an entry by, trying the movie first.
 */
#include "data/records/home_genre_browse_item.h"

namespace tarvio::data {

std::int64_t HomeGenreBrowseItem::sortKey() const {
  if (movie) return movie->added;
  return series ? series->lastModified : 0;
}

}  // namespace tarvio::data
