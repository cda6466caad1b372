/*
 * Moves a movie between its record and the cache table: bind fills the parameters of an insert,
 * and read builds a record from a result row. Both go by position but in different layouts: bind
 * starts with the account and category ids, while read expects the stream id at 0 and the category
 * id at 10. The SQL on either side must keep to that order.
 */
#include "data/local/vod_row_codec.h"

namespace tarvio::data {

void VodRowCodec::bind(support::sqlite::Statement& insert, std::int64_t accountId,
                       std::string_view categoryId, const VodStream& movie) {
  using support::sqlite::BorrowedText;
  // Borrowed: a catalogue save binds a million texts, and each copy would be an allocation.
  const auto categoryName = movie.categoryName
                                ? std::optional<BorrowedText>(BorrowedText{*movie.categoryName})
                                : std::nullopt;
  // The category id comes from the argument, not from movie.categoryId. The borrowed texts must
  // stay alive and unchanged until the insert has run.
  insert.bindAll(
      accountId, BorrowedText{categoryId}, movie.streamId, movie.num, BorrowedText{movie.name},
      BorrowedText{movie.streamIcon}, BorrowedText{movie.rating}, movie.rating5based,
      BorrowedText{movie.tmdb}, BorrowedText{movie.trailer}, movie.added, movie.isAdult ? 1 : 0,
      BorrowedText{movie.containerExtension}, BorrowedText{movie.directSource}, categoryName);
}

VodStream VodRowCodec::read(const support::sqlite::Statement& row) {
  // NULL columns get defaults, such as "mkv" for the container, but a NULL category name stays
  // absent. The stream type is not read from the row, and isAdult is true only for 1, so NULL
  // gives false.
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
