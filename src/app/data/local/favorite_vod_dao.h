#pragma once

#include "data/local/favorite_dao.h"
#include "data/records/vod_stream.h"

namespace tarvio::data {

// The account's favourite movies ("vod" rows of favorites).
class FavoriteVodDao : public FavoriteDao<VodStream> {
 public:
  using FavoriteDao::FavoriteDao;
};

}  // namespace tarvio::data
