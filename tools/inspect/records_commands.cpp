// inspect live-streams | live-categories | vod-streams | vod-info | series | series-info |
// short-epg FILE: reads a saved panel answer with the product's own readers and prints every
// field of every record as one JSON line each, then {"count":N}.
#include <cstdio>
#include <string>
#include <vector>

#include <QFile>

#include "command.h"
#include "data/records/epg_response.h"
#include "data/records/live_category.h"
#include "data/records/live_stream.h"
#include "data/records/series_category.h"
#include "data/records/series_info_parser.h"
#include "data/records/series_list_item.h"
#include "data/records/vod_category.h"
#include "data/records/vod_info_response.h"
#include "data/records/vod_stream.h"
#include "input_file.h"
#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/json/writer.h"

namespace tarvio::inspect {

namespace {

using support::json::Document;
using support::json::Value;
using support::json::Writer;

// Every field of each record, named as in the code, in declaration order.

void write(Writer& w, const data::LiveStream& s) {
  // The write overloads must all stand above printRecords. Its call is resolved by the names
  // visible there plus the namespaces of the arguments, and these records come from data, not from
  // this namespace. The chain's order is the order of keys in the output, and no field is skipped
  // by a condition here.
  w.beginObject()
      .field("num", s.num)
      .field("name", s.name)
      .field("streamType", s.streamType)
      .field("streamId", s.streamId)
      .field("streamIcon", s.streamIcon)
      .field("epgChannelId", s.epgChannelId)
      .field("added", s.added)
      .field("isAdult", s.isAdult)
      .field("categoryId", s.categoryId)
      .field("categoryIds", s.categoryIds)
      .field("customSid", s.customSid)
      .field("tvArchive", s.tvArchive)
      .field("tvArchiveDuration", s.tvArchiveDuration)
      .field("directSource", s.directSource)
      .field("categoryName", s.categoryName)
      .endObject();
}

// Live categories have an overload of their own because they carry an image and separate channel
// and catch-up counts, where PanelCategory has a single itemCount.
void write(Writer& w, const data::LiveCategory& c) {
  w.beginObject()
      .field("categoryId", c.categoryId)
      .field("categoryName", c.categoryName)
      .field("parentId", c.parentId)
      .field("categoryImage", c.categoryImage)
      .field("channelCount", c.channelCount)
      .field("catchupCount", c.catchupCount)
      .field("isVirtual", c.isVirtual)
      .endObject();
}

// The last two values come from methods of the record, not from stored fields, so the output also
// shows what the record derives from its data.
void write(Writer& w, const data::VodStream& s) {
  w.beginObject()
      .field("num", s.num)
      .field("name", s.name)
      .field("streamType", s.streamType)
      .field("streamId", s.streamId)
      .field("streamIcon", s.streamIcon)
      .field("rating", s.rating)
      .field("rating5based", s.rating5based)
      .field("tmdb", s.tmdb)
      .field("trailer", s.trailer)
      .field("added", s.added)
      .field("isAdult", s.isAdult)
      .field("categoryId", s.categoryId)
      .field("categoryIds", s.categoryIds)
      .field("containerExtension", s.containerExtension)
      .field("customSid", s.customSid)
      .field("directSource", s.directSource)
      .field("categoryName", s.categoryName)
      .field("ratingLabel", s.ratingLabel())
      .field("displayYearLabel", s.displayYearLabel())
      .endObject();
}

// One template serves every Kind of PanelCategory, so a field added to that type needs one new
// line here.
template <class Kind>
void write(Writer& w, const data::PanelCategory<Kind>& c) {
  w.beginObject()
      .field("categoryId", c.categoryId)
      .field("categoryName", c.categoryName)
      .field("parentId", c.parentId)
      .field("itemCount", c.itemCount)
      .field("isVirtual", c.isVirtual)
      .endObject();
}

// Writes one object with two nested ones, info and movieData. The values of synopsis and yearLabel
// are computed by the record's methods; the rest are stored fields.
void write(Writer& w, const data::VodInfoResponse& r) {
  const auto& i = r.info;
  w.beginObject()
      .key("info")
      .beginObject()
      .field("name", i.name)
      .field("description", i.description)
      .field("plot", i.plot)
      .field("genre", i.genre)
      .field("durationSecs", i.durationSecs)
      .field("duration", i.duration)
      .field("rating", i.rating)
      .field("movieImage", i.movieImage)
      .field("backdropPath", i.backdropPath)
      .field("youtubeTrailer", i.youtubeTrailer)
      .field("director", i.director)
      .field("cast", i.cast)
      .field("releaseDate", i.releaseDate)
      .field("tmdbId", i.tmdbId)
      .field("synopsis", i.synopsis())
      .field("yearLabel", i.yearLabel())
      .endObject();
  // The outer object is still open at this point, as the chain above closed only info. Of the two
  // endObject() calls at the end, the first closes movieData and the second the whole record.
  const auto& m = r.movieData;
  w.key("movieData")
      .beginObject()
      .field("streamId", m.streamId)
      .field("name", m.name)
      .field("containerExtension", m.containerExtension)
      .field("categoryId", m.categoryId)
      .endObject()
      .endObject();
}

// A new field of SeriesListItem does not show up by itself; it has to be added to this chain by
// hand, as in the other overloads.
void write(Writer& w, const data::SeriesListItem& s) {
  w.beginObject()
      .field("num", s.num)
      .field("name", s.name)
      .field("seriesId", s.seriesId)
      .field("cover", s.cover)
      .field("plot", s.plot)
      .field("genre", s.genre)
      .field("rating", s.rating)
      .field("rating5based", s.rating5based)
      .field("categoryId", s.categoryId)
      .field("categoryIds", s.categoryIds)
      .field("backdropPath", s.backdropPath)
      .field("youtubeTrailer", s.youtubeTrailer)
      .field("tmdb", s.tmdb)
      .field("cast", s.cast)
      .field("director", s.director)
      .field("releaseDate", s.releaseDate)
      .field("lastModified", s.lastModified)
      .field("categoryName", s.categoryName)
      .field("resumeEpisodeId", s.resumeEpisodeId)
      .field("resumePositionSecs", s.resumePositionSecs)
      .field("resumeProgressPct", s.resumeProgressPct)
      .field("resumeEpisodeLabel", s.resumeEpisodeLabel)
      .field("isAdult", s.isAdult)
      .endObject();
}

// Used for the seasons array inside a series-info answer; no command prints seasons as lines of
// their own.
void write(Writer& w, const data::SeriesSeason& s) {
  w.beginObject()
      .field("name", s.name)
      .field("seasonNumber", s.seasonNumber)
      .field("episodeCount", s.episodeCount)
      .field("airDate", s.airDate)
      .field("cover", s.cover)
      .endObject();
}

// Writes one element of an inner episodes array. The episodeLabel value is computed by the record,
// the others are stored.
void write(Writer& w, const data::SeriesEpisode& e) {
  w.beginObject()
      .field("id", e.id)
      .field("episodeNumber", e.episodeNumber)
      .field("title", e.title)
      .field("containerExtension", e.containerExtension)
      .field("seasonNumber", e.seasonNumber)
      .field("durationSecs", e.durationSecs)
      .field("duration", e.duration)
      .field("movieImage", e.movieImage)
      .field("seriesId", e.seriesId)
      .field("seriesName", e.seriesName)
      .field("episodeLabel", e.episodeLabel())
      .endObject();
}

// Gives {"seasons":[...],"info":{...},"episodes":[{"season":1,"episodes":[...]}]}. Each key() must
// be followed at once by its value, here the array or object that the next call opens. The
// grouping by season becomes an array of objects in the container's own order, with the season
// number as a field and not as a key.
void write(Writer& w, const data::SeriesInfoResponse& r) {
  w.beginObject().key("seasons").beginArray();
  for (const auto& season : r.seasons) write(w, season);
  w.endArray().key("info");
  write(w, r.info);
  w.key("episodes").beginArray();
  for (const auto& [season, episodes] : r.episodes) {
    w.beginObject().field("season", season).key("episodes").beginArray();
    for (const auto& episode : episodes) write(w, episode);
    w.endArray().endObject();
  }
  w.endArray().endObject();
}

// The catchupStartParam and durationLabel values are computed from the entry, which makes it
// possible to check them against the raw times printed beside them.
void write(Writer& w, const data::EpgEntry& e) {
  w.beginObject()
      .field("id", e.id)
      .field("epgId", e.epgId)
      .field("title", e.title)
      .field("lang", e.lang)
      .field("start", e.start)
      .field("end", e.end)
      .field("description", e.description)
      .field("channelId", e.channelId)
      .field("startTimestamp", e.startTimestamp)
      .field("stopTimestamp", e.stopTimestamp)
      .field("streamId", e.streamId)
      .field("isNowPlaying", e.isNowPlaying)
      .field("hasArchive", e.hasArchive)
      .field("source", e.source)
      .field("genre", e.genre)
      .field("year", e.year)
      .field("rating", e.rating)
      .field("actors", e.actors)
      .field("director", e.director)
      .field("catchupStartParam", e.catchupStartParam())
      .field("durationLabel", e.durationLabel())
      .endObject();
}

void printLine(const std::string& line) {
  // Writes by length and not as a C string, so a zero byte in the text would not cut the line
  // short.
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

template <class Record>
void printRecords(const std::vector<Record>& records) {
  // A new Writer for each record makes every line a complete JSON text that can be parsed alone.
  for (const auto& record : records) {
    Writer w;
    write(w, record);
    printLine(w.text());
  }
  // The count comes last, so a reader can tell a finished output from one that was cut off. An
  // empty list still prints {"count":0}.
  Writer count;
  count.beginObject().field("count", records.size()).endObject();
  printLine(count.text());
}

// Reads FILE, decodes it with `decode` and prints the records; bad input gives exit code 2.
template <class Decode>
int run(const char* name, const QStringList& args, Decode decode) {
  // The name serves only this usage text; what the command does is decided by the decode function
  // passed in.
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: inspect %s FILE\n", name);
    return kExitBadInput;
  }
  const QString& path = args.first();
  QFile file;
  if (!openInputFile(path, file)) return kExitBadInput;
  // The whole file is held in memory, and the text is then moved into the parser instead of being
  // copied.
  std::string text = file.readAll().toStdString();
  try {
    const auto doc = Document::parse(std::move(text));
    // decode returns the full list before the first line is printed, so an answer that fails to
    // decode leaves stdout without records. The document stays alive until printing is done.
    printRecords(decode(doc.root()));
  } catch (const support::json::JsonError& e) {
    // Pushes out any buffered output before the message, so the two keep their order when stdout
    // and stderr go to the same place.
    std::fflush(stdout);
    std::fprintf(stderr, "inspect: %s: %s\n", qPrintable(path), e.what());
    return kExitBadInput;
  }
  return kExitOk;
}

// The answers of get_vod_info, get_series_info and get_short_epg are one JSON object.
void requireAnswerObject(const Value& root) {
  // Called inside the decode functions, and so within run's try block. For an answer such as []
  // the message names the kind of value found, before a reader looks for fields in it.
  if (!root.isObject()) {
    throw support::json::JsonTypeError(std::string("expected a JSON object, found ") +
                                       support::json::kindName(root.kind()));
  }
}

// Puts a single record into a vector, so that a one-object answer goes through printRecords like a
// list and ends with a count of 1. Record must be copyable, because a vector copies its elements
// out of a braced list.
template <class Record>
std::vector<Record> one(Record record) {
  return {std::move(record)};
}

}  // namespace

int liveStreamsCommand(const QStringList& args) {
  // The list commands pass the product's reader straight to run and do not call
  // requireAnswerObject, so judging the root value is left to the reader.
  return run("live-streams", args, data::liveStreamListFromJson);
}

int liveCategoriesCommand(const QStringList& args) {
  return run("live-categories", args, data::liveCategoryListFromJson);
}

int vodStreamsCommand(const QStringList& args) {
  return run("vod-streams", args, data::vodStreamListFromJson);
}

int vodCategoriesCommand(const QStringList& args) {
  return run("vod-categories", args, data::vodCategoryListFromJson);
}

// The check comes before fromJson so that an answer of the wrong kind is reported as an error and
// not read as a record. A good answer prints one record line and a count of 1.
int vodInfoCommand(const QStringList& args) {
  return run("vod-info", args, [](const Value& root) {
    requireAnswerObject(root);
    return one(data::VodInfoResponse::fromJson(root));
  });
}

int seriesCommand(const QStringList& args) { return run("series", args, data::seriesListFromJson); }

int seriesCategoriesCommand(const QStringList& args) {
  return run("series-categories", args, data::seriesCategoryListFromJson);
}

// The whole answer becomes one line, with seasons and episodes nested in it, so the count is 1
// however many episodes there are.
int seriesInfoCommand(const QStringList& args) {
  return run("series-info", args, [](const Value& root) {
    requireAnswerObject(root);
    return one(data::SeriesInfoParser::parse(root));
  });
}

// The answer is one object, but its listings are printed as separate records. The count is
// therefore the number of programme entries, and 0 when the list is empty.
int shortEpgCommand(const QStringList& args) {
  return run("short-epg", args, [](const Value& root) {
    requireAnswerObject(root);
    return data::EpgResponse::fromJson(root).epgListings;
  });
}

}  // namespace tarvio::inspect
