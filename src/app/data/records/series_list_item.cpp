/*
 * Converts a series record between the panel's JSON and the program, and makes changed copies of
 * it. The JSON covers what the panel supplies; the category name and resume fields are left unset
 * on reading and are added later through copyWith, which leaves the original as it was.
 */
#include "data/records/series_list_item.h"

#include "data/records/record_list.h"
#include "data/records/year_label.h"
#include "support/json/lenient.h"
#include "support/json/number_text.h"

namespace tarvio::data {

using namespace support::json;

// Fields read with `text` throw JsonTypeError when they hold another kind of value, which fails
// the whole record.
SeriesListItem SeriesListItem::fromJson(const Value& v) {
  requireObject(v, "SeriesListItem");
  const Object o(v);
  return SeriesListItem{
      .num = asInt(o, "num"),
      .name = text(o, "name"),
      .seriesId = asInt(o, "series_id"),
      .cover = text(o, "cover"),
      .plot = text(o, "plot"),
      .genre = text(o, "genre"),
      .rating = textOf(o, "rating"),
      .rating5based = textOf(o, "rating_5based"),
      .categoryId = textOf(o, "category_id"),
      .categoryIds = intList(o, "category_ids"),
      .backdropPath = textList(o, "backdrop_path"),
      .youtubeTrailer = text(o, "youtube_trailer"),
      .tmdb = textOf(o, "tmdb"),
      .cast = text(o, "cast"),
      .director = text(o, "director"),
      .releaseDate = firstPresentText(o, "releaseDate", "release_date"),
      .lastModified = asInt(firstPresent(o, "last_modified", "added")),
      .isAdult = asOneFlag(o, "is_adult"),
  };
}

// Keys match the first names fromJson looks for, so `releaseDate` reads back even if it came from
// `release_date`. The flag is written as 1 or 0, not as a JSON boolean.
void SeriesListItem::toJson(Writer& w) const {
  w.beginObject()
      .field("num", num)
      .field("name", name)
      .field("series_id", seriesId)
      .field("cover", cover)
      .field("plot", plot)
      .field("genre", genre)
      .field("rating", rating)
      .field("rating_5based", rating5based)
      .field("category_id", categoryId)
      .field("category_ids", categoryIds)
      .field("backdrop_path", backdropPath)
      .field("youtube_trailer", youtubeTrailer)
      .field("tmdb", tmdb)
      .field("cast", cast)
      .field("director", director)
      .field("releaseDate", releaseDate)
      .field("is_adult", isAdult ? 1 : 0);
  // Written only when set. fromJson does not read this key, so the name has to be given again
  // after reading.
  if (categoryName) w.field("category_name", *categoryName);
  w.endObject();
}

std::string SeriesListItem::toJson() const {
  Writer w;
  toJson(w);
  return w.take();
}

// An argument left out means "keep", so this method cannot clear an optional field that is set. An
// empty string or a 0 is a given value and does replace the old one.
SeriesListItem SeriesListItem::copyWith(std::optional<std::string> newCategoryName,
                                        std::optional<std::int64_t> newResumeEpisodeId,
                                        std::optional<std::int64_t> newResumePositionSecs,
                                        std::optional<double> newResumeProgressPct,
                                        std::optional<std::string> newResumeEpisodeLabel) const {
  SeriesListItem copy = *this;
  if (newCategoryName) copy.categoryName = std::move(newCategoryName);
  if (newResumeEpisodeId) copy.resumeEpisodeId = newResumeEpisodeId;
  if (newResumePositionSecs) copy.resumePositionSecs = newResumePositionSecs;
  if (newResumeProgressPct) copy.resumeProgressPct = newResumeProgressPct;
  if (newResumeEpisodeLabel) copy.resumeEpisodeLabel = std::move(newResumeEpisodeLabel);
  return copy;
}

// A cover of only whitespace counts as none.
bool SeriesListItem::hasCover() const { return !trimWhitespace(cover).empty(); }

std::string SeriesListItem::yearLabel() const { return releaseYearLabel(releaseDate); }

std::vector<SeriesListItem> seriesListFromJson(const Value& list) {
  return readRecordList<SeriesListItem>(list, "SeriesListItem", {"series_id"});
}

}  // namespace tarvio::data
