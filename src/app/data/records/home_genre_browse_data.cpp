/*
 * Decides emptiness from the presence of rows, without looking into their items.
 */
#include "data/records/home_genre_browse_data.h"

namespace tarvio::data {

bool HomeGenreBrowseData::isEmpty() const { return !recommendations && rows.empty(); }

}  // namespace tarvio::data
