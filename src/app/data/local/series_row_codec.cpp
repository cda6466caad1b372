/*
 * Translates between a SeriesListItem and its row in the series table. bind fills the upsert of
 * kInsertSql and read takes a row selected with kColumns; the two column orders differ, so a new
 * column has to be placed in each separately. The id and backdrop lists are flattened to one text
 * on the way in and split again on the way out.
 */
#include "data/local/series_row_codec.h"

#include "support/json/number_text.h"

namespace tarvio::data {

namespace {

// Calls `fn` with each part of `text` between `separator`s ("" gives one empty part).
template <class Fn>
void forEachPart(std::string_view text, char separator, Fn&& fn) {
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = text.find(separator, begin);
    // The parts are views into `text`, valid while it lives. After a trailing separator `begin`
    // equals the length, which substr allows, so "a," gives "a" and then "".
    fn(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
    if (end == std::string_view::npos) return;
    begin = end + 1;
  }
}

}  // namespace

void SeriesRowCodec::bind(support::sqlite::Statement& insert, std::int64_t accountId,
                          std::string_view categoryId, const SeriesListItem& series) {
  // The values follow the 20 placeholders of kInsertSql in order. The category_id column takes the
  // `categoryId` argument, not series.categoryId, so the row belongs to the category it was saved
  // under.
  insert.bindAll(accountId, categoryId, series.seriesId, series.num, series.name, series.cover,
                 series.plot, series.genre, series.rating, series.rating5based,
                 joinCategoryIds(series.categoryIds), joinBackdrops(series.backdropPath),
                 series.youtubeTrailer, series.tmdb, series.cast, series.director,
                 series.releaseDate, storedLastModified(series), series.isAdult ? 1 : 0,
                 series.categoryName);
}

SeriesListItem SeriesRowCodec::read(const support::sqlite::Statement& row) {
  // The numbers are positions in kColumns, while the fields stand in the order the record declares
  // them, as designated initialisers require; that is why 0 follows 2 and 18 precedes 17.
  // categoryName stays absent when NULL, and isAdult is true for exactly 1. A series saved with
  // time 0 and number 412 comes back with lastModified 412.
  return SeriesListItem{
      .num = row.columnOptionalInt(1).value_or(0),
      .name = row.columnOptionalText(2).value_or(""),
      .seriesId = row.columnOptionalInt(0).value_or(0),
      .cover = row.columnOptionalText(3).value_or(""),
      .plot = row.columnOptionalText(4).value_or(""),
      .genre = row.columnOptionalText(5).value_or(""),
      .rating = row.columnOptionalText(6).value_or(""),
      .rating5based = row.columnOptionalText(7).value_or(""),
      .categoryId = row.columnOptionalText(8).value_or(""),
      .categoryIds = splitCategoryIds(row.columnOptionalText(9).value_or("")),
      .backdropPath = splitBackdrops(row.columnOptionalText(10).value_or("")),
      .youtubeTrailer = row.columnOptionalText(11).value_or(""),
      .tmdb = row.columnOptionalText(12).value_or(""),
      .cast = row.columnOptionalText(13).value_or(""),
      .director = row.columnOptionalText(14).value_or(""),
      .releaseDate = row.columnOptionalText(15).value_or(""),
      .lastModified = row.columnOptionalInt(16).value_or(0),
      .categoryName = row.columnOptionalText(18),
      .isAdult = row.columnOptionalInt(17) == 1,
  };
}

std::string SeriesRowCodec::joinCategoryIds(const std::vector<std::int64_t>& ids) {
  std::string text;
  for (const std::int64_t id : ids) {
    // An empty text marks the first id, which works because a number never prints as "".
    if (!text.empty()) text += ',';
    text += std::to_string(id);
  }
  return text;
}

std::vector<std::int64_t> SeriesRowCodec::splitCategoryIds(std::string_view text) {
  std::vector<std::int64_t> ids;
  if (text.empty()) return ids;
  forEachPart(text, ',', [&ids](std::string_view part) {
    if (const auto id = support::json::parseInteger(part)) ids.push_back(*id);
  });
  return ids;
}

std::string SeriesRowCodec::joinBackdrops(const std::vector<std::string>& paths) {
  std::string text;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // Goes by the index, since a first path may itself be empty: "" and "a" join to "|a".
    if (i > 0) text += '|';
    text += paths[i];
  }
  return text;
}

std::vector<std::string> SeriesRowCodec::splitBackdrops(std::string_view text) {
  std::vector<std::string> paths;
  forEachPart(text, '|', [&paths](std::string_view part) {
    if (!part.empty()) paths.emplace_back(part);
  });
  return paths;
}

std::int64_t SeriesRowCodec::storedLastModified(const SeriesListItem& series) {
  // Zero and negative times count as no time: time 0 with number 412 stores 412, and time
  // 1700000000 stores itself.
  return series.lastModified >= 1 ? series.lastModified : series.num;
}

}  // namespace tarvio::data
