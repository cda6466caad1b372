#pragma once

#include "data/local/favorite_dao.h"
#include "data/records/series_list_item.h"

namespace tarvio::data {

// The account's favourite series ("series" rows of favorites).
class FavoriteSeriesDao : public FavoriteDao<SeriesListItem> {
 public:
  using FavoriteDao::FavoriteDao;
};

}  // namespace tarvio::data
