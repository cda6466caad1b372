#include "data/local/vod_row_codec.h"

namespace tarvio::data {

void VodRowCodec::bind(support::sqlite::Statement& insert, std::int64_t accountId,
                       std::string_view categoryId, const VodStream& movie) {
  insert.bindAll(accountId, categoryId, movie.streamId, movie.num, movie.name, movie.streamIcon,
                 movie.rating, movie.rating5based, movie.tmdb, movie.trailer, movie.added,
                 movie.isAdult ? 1 : 0, movie.containerExtension, movie.directSource,
                 movie.categoryName);
}

VodStream VodRowCodec::read(const support::sqlite::Statement& row) {
  return VodStream{
      .num = row.columnOptionalInt(1).value_or(0),
      .name = row.columnOptionalText(2).value_or(""),
      .streamType = "movie",
      .streamId = row.columnOptionalInt(0).value_or(0),
      .streamIcon = row.columnOptionalText(3).value_or(""),
      .rating = row.columnOptionalText(4).value_or(""),
      .rating5based = row.columnOptionalDouble(5).value_or(0),
      .tmdb = row.columnOptionalText(6).value_or(""),
      .trailer = row.columnOptionalText(7).value_or(""),
      .added = row.columnOptionalInt(8).value_or(0),
      .isAdult = row.columnOptionalInt(9) == 1,
      .categoryId = row.columnOptionalText(10).value_or(""),
      .containerExtension = row.columnOptionalText(11).value_or("mkv"),
      .directSource = row.columnOptionalText(12).value_or(""),
      .categoryName = row.columnOptionalText(13),
  };
}

}  // namespace tarvio::data
