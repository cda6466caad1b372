#pragma once

#include "data/local/favorite_dao.h"
#include "data/records/live_stream.h"

namespace tarvio::data {

// The account's favourite live channels ("live" rows of favorites).
class FavoriteLiveDao : public FavoriteDao<LiveStream> {
 public:
  using FavoriteDao::FavoriteDao;
};

}  // namespace tarvio::data
