/*
 * Reads a get_series_info answer in two passes: readEpisodes collects episodes under the season
 * their position suggests, then regroup moves each to the season it names itself and sorts the
 * lists. effectiveSeasons runs after that, because it needs the final grouping to fill counts, add
 * seasons and drop those without episodes. Errors are handled at two levels: a JsonTypeError from
 * a single episode or season costs only that record, while an exception from the series block ends
 * the parse. The remaining public methods query a finished response and share the hasEpisodes
 * test; they keep no state between calls.
 */
#include "data/records/series_info_parser.h"

#include <algorithm>
#include <exception>

#include "data/records/record_skip_log.h"
#include "data/records/records_log.h"
#include "support/json/json_error.h"
#include "support/json/lenient.h"
#include "support/json/number_text.h"

namespace tarvio::data {

using namespace support::json;

namespace {

constexpr std::int64_t kLastSeasonKey = 50;  // keys 0..50 are always season numbers

// Stable, so episodes with equal numbers keep the order in which they were read.
void sortByEpisodeNumber(std::vector<SeriesEpisode>& episodes) {
  std::stable_sort(episodes.begin(), episodes.end(),
                   [](const auto& a, const auto& b) { return a.episodeNumber < b.episodeNumber; });
}

void sortBySeasonNumber(std::vector<SeriesSeason>& seasons) {
  std::stable_sort(seasons.begin(), seasons.end(),
                   [](const auto& a, const auto& b) { return a.seasonNumber < b.seasonNumber; });
}

// The season an episode belongs to: its own when 1 or more, else `fallback`.
std::int64_t seasonOf(const SeriesEpisode& episode, std::int64_t fallback) {
  return episode.seasonNumber >= 1 ? episode.seasonNumber : fallback;
}

// A value that is no object is dropped without a log entry; an object with a field of the wrong
// kind is dropped and logged. Only JsonTypeError is caught, so another exception reaches parse and
// ends it.
std::optional<SeriesEpisode> readEpisode(const Value& value, RecordSkipLog& skips) {
  if (!value.isObject()) return std::nullopt;
  try {
    return SeriesEpisode::fromJson(value);
  } catch (const JsonTypeError& e) {
    skips.skip(e.what());
    return std::nullopt;
  }
}

// Accepts a list of episodes or an object whose member values are episodes; the object's keys are
// ignored here. Another kind of value gives an empty list.
std::vector<SeriesEpisode> readEpisodeList(const Value& value, RecordSkipLog& skips) {
  std::vector<SeriesEpisode> episodes;
  const auto add = [&](const Value& v) {
    if (auto episode = readEpisode(v, skips)) episodes.push_back(std::move(*episode));
  };
  if (value.isArray()) {
    for (const Value v : value.elements()) add(v);
  } else if (value.isObject()) {
    for (const auto& member : value.members()) add(member.value);
  }
  return episodes;
}

// Tells a single episode from a container of episodes. `id` alone is not enough: {"id": 7} is
// treated as a container, {"id": 7, "container_extension": "mp4"} as an episode.
bool looksLikeEpisode(const Value& value) {
  return value.isObject() &&
         (!value["episode_num"].isMissing() ||
          (!value["id"].isMissing() && !value["container_extension"].isMissing()));
}

EpisodesBySeason readEpisodes(const Value& value) {
  RecordSkipLog skips("episode", &lcSeriesInfoParser);
  EpisodesBySeason map;
  if (value.isObject()) {
    for (const auto& [key, member] : value.members()) {
      // The key decides first, the member's shape second. "2" is season 2 whatever it holds.
      // "1234" holding an episode is an episode id, so the episode's own season counts, or 1 when
      // it names none. "1234" holding a list is season 1234, and a key that is no integer, holding
      // a list, is read as season 0.
      const auto number = parseInteger(key);
      if (number && *number >= 0 && *number <= kLastSeasonKey) {
        map.set(*number, readEpisodeList(member, skips));
      } else if (looksLikeEpisode(member)) {
        if (auto episode = readEpisode(member, skips))
          map.append(seasonOf(*episode, 1), std::move(*episode));
      } else {
        map.set(number.value_or(0), readEpisodeList(member, skips));
      }
    }
  } else if (value.isArray()) {
    // A flat array carries no season keys, so an episode that names no season of 1 or more goes to
    // season 1.
    for (const Value element : value.elements()) {
      if (auto episode = readEpisode(element, skips))
        map.append(seasonOf(*episode, 1), std::move(*episode));
    }
  }
  return map;
}

// Moves every episode to its own season (when it has one), then sorts each season.
EpisodesBySeason regroup(const EpisodesBySeason& read) {
  if (read.empty()) return read;
  EpisodesBySeason grouped;
  for (const auto& [season, episodes] : read) {
    // The season it was read under is the fallback: an episode saying season 2 under key "1" moves
    // to 2, while one saying 0 stays in 1. Season 0 therefore keeps only episodes that name no
    // season of their own.
    for (const auto& episode : episodes) grouped.append(seasonOf(episode, season), episode);
  }
  // Reached when the seasons read hold no episode at all, as with {"1": []}. `read` goes back
  // unchanged, so effectiveSeasons judges by its entries.
  if (grouped.empty()) return read;
  for (auto& [season, episodes] : grouped.entries()) sortByEpisodeNumber(episodes);
  return grouped;
}

std::vector<SeriesSeason> readSeasons(const Value& value) {
  RecordSkipLog skips("season", &lcSeriesInfoParser);
  std::vector<SeriesSeason> seasons;
  for (const Value element : value.elements()) {  // empty unless an array
    if (!element.isObject()) continue;
    // The try block sits inside the loop so that one malformed season does not lose those after
    // it.
    try {
      seasons.push_back(SeriesSeason::fromJson(element));
    } catch (const JsonTypeError& e) {
      skips.skip(e.what());
    }
  }
  return seasons;
}

// Season 0 becomes "Specials", season 3 "Sezon 3". The cover is the first episode's image, which
// is the lowest-numbered episode's when the list comes from regroup.
SeriesSeason madeSeason(std::int64_t number, const std::vector<SeriesEpisode>& episodes) {
  return SeriesSeason{
      .name = number == 0 ? "Specials" : "Sezon " + std::to_string(number),
      .seasonNumber = number,
      .episodeCount = static_cast<std::int64_t>(episodes.size()),
      .airDate = "",
      .cover = episodes.empty() ? std::string() : episodes.front().movieImage,
  };
}

// A season may have an entry with an empty list, so finding the entry is not enough.
bool hasEpisodes(const EpisodesBySeason& episodes, std::int64_t season) {
  const auto* list = episodes.find(season);
  return list != nullptr && !list->empty();
}

std::vector<SeriesSeason> madeSeasonsFor(const EpisodesBySeason& episodes) {
  std::vector<SeriesSeason> made;
  for (const auto& [season, list] : episodes) {
    if (!list.empty()) made.push_back(madeSeason(season, list));
  }
  sortBySeasonNumber(made);
  return made;
}

}  // namespace

SeriesInfoResponse SeriesInfoParser::parse(const Value& answer) {
  try {
    // Episodes come first because effectiveSeasons compares the declared seasons with them. It
    // only reads them, so they can still be moved into the response below.
    EpisodesBySeason episodes = regroup(readEpisodes(answer["episodes"]));
    std::vector<SeriesSeason> seasons = effectiveSeasons(readSeasons(answer["seasons"]), episodes);
    const Value info = answer["info"];
    const Value movieData = answer["movie_data"];
    // The first of the two that is an object wins: `info` sent as [] or null gives way to
    // `movie_data`, and with neither an empty Value is passed on.
    const Value block = info.isObject() ? info : movieData.isObject() ? movieData : Value();
    return SeriesInfoResponse{
        .seasons = std::move(seasons),
        .info = SeriesListItem::fromJson(block),
        .episodes = std::move(episodes),
    };
  } catch (const std::exception& e) {
    // Logs and rethrows the same exception, so the caller still sees its original type.
    qCWarning(lcSeriesInfoParser).noquote() << "parse failed:" << e.what();
    throw;
  }
}

std::vector<SeriesSeason> SeriesInfoParser::effectiveSeasons(
    const std::vector<SeriesSeason>& seasons, const EpisodesBySeason& episodes) {
  // With nothing to compare against, the declared seasons are returned untouched: not sorted, not
  // merged and not filtered.
  if (episodes.empty()) return seasons;
  std::vector<SeriesSeason> index;  // by season number, first place kept, last one wins
  for (const auto& season : seasons) {
    const auto it = std::find_if(index.begin(), index.end(), [&](const SeriesSeason& s) {
      return s.seasonNumber == season.seasonNumber;
    });
    // A repeated number overwrites the earlier entry in its place: seasons 2, 1, 2 leave two
    // entries, with the last season 2 in front. Without this a season would appear twice in the
    // result.
    if (it == index.end())
      index.push_back(season);
    else
      *it = season;
  }
  // Example: season 1 is declared with count 0 and season 3 with count 8, and the episodes are two
  // in season 1 and one in season 2. Season 1 gets count 2, season 2 is made with count 1, and
  // season 3 is erased below. A declared count above 0 is kept even when it differs from the
  // list's size.
  for (const auto& [number, list] : episodes) {
    if (list.empty()) continue;
    const auto it = std::find_if(index.begin(), index.end(),
                                 [&](const SeriesSeason& s) { return s.seasonNumber == number; });
    if (it == index.end()) {
      index.push_back(madeSeason(number, list));
    } else if (it->episodeCount <= 0) {
      it->episodeCount = static_cast<std::int64_t>(list.size());
    }
  }
  sortBySeasonNumber(index);
  std::erase_if(index,
                [&](const SeriesSeason& s) { return !hasEpisodes(episodes, s.seasonNumber); });
  return index;
}

std::vector<SeriesSeason> SeriesInfoParser::seasonsWithEpisodes(
    const SeriesInfoResponse& response) {
  std::vector<SeriesSeason> with;
  for (const auto& season : response.seasons) {
    if (hasEpisodes(response.episodes, season.seasonNumber)) with.push_back(season);
  }
  return with.empty() ? madeSeasonsFor(response.episodes) : with;
}

std::vector<SeriesEpisode> SeriesInfoParser::episodesForSeason(const SeriesInfoResponse& response,
                                                               std::int64_t seasonNumber) {
  std::vector<SeriesEpisode> found;
  // In a response from parse each episode already lies under its own season, so the scan below
  // adds nothing there; it serves responses whose episodes were grouped in another way.
  if (hasEpisodes(response.episodes, seasonNumber)) {
    found = *response.episodes.find(seasonNumber);
  } else {
    for (const auto& [season, list] : response.episodes) {
      for (const auto& episode : list) {
        if (seasonOf(episode, season) == seasonNumber) found.push_back(episode);
      }
    }
  }
  sortByEpisodeNumber(found);
  return found;
}

std::optional<std::int64_t> SeriesInfoParser::firstSeasonWithEpisodes(
    const SeriesInfoResponse& response) {
  const auto seasons = seasonsWithEpisodes(response);
  if (seasons.empty()) return std::nullopt;
  // Seasons from parse are ascending, so this is the lowest number with episodes, which is 0 when
  // there are specials.
  return seasons.front().seasonNumber;
}

}  // namespace tarvio::data
