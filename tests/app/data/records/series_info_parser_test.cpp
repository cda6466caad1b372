/*
 * Checks how a series answer in its many shapes becomes one response with series details, a season
 * list and episodes grouped by season. The parser first has to settle which season each episode
 * belongs to, then matches the declared seasons against those groups, dropping, completing or
 * adding seasons as needed. Later tests query the finished response for neighbouring episodes,
 * play order and the episodes of a season. Helpers reduce results to ids and season numbers, so a
 * failure shows grouping and order instead of whole records.
 */
#include "data/records/series_info_parser.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QStringList>

#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/log_capture.h"

using namespace tarvio::data;
using tarvio::support::json::Document;
using tarvio::support::json::JsonTypeError;

namespace {

// The document is destroyed on return, so the response must own its values and not refer back into
// the JSON.
SeriesInfoResponse parse(const std::string& json) {
  const auto doc = Document::parse(json);
  return SeriesInfoParser::parse(doc.root());
}

std::vector<std::int64_t> seasonNumbers(const std::vector<SeriesSeason>& seasons) {
  std::vector<std::int64_t> numbers;
  for (const auto& s : seasons) numbers.push_back(s.seasonNumber);
  return numbers;
}

// Season number -> episode ids, in map order.
std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>> layout(const EpisodesBySeason& m) {
  std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>> out;
  for (const auto& [season, episodes] : m) {
    std::vector<std::int64_t> ids;
    for (const auto& e : episodes) ids.push_back(e.id);
    out.emplace_back(season, ids);
  }
  return out;
}

using Layout = std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>>;

}  // namespace

TEST(SeriesInfoParser, EpisodeShapes) {
  struct Case {
    const char* name;
    const char* json;
    Layout episodes;
    std::vector<std::int64_t> seasons;
  };
  // An episode's own season wins over the key it is listed under, so id 30 under "1" with season
  // "3" lands in 3. Without one, a numeric list key gives the season, a word key gives 0, and a
  // flat array or an object keyed by episode id gives 1. Within a season, episodes are sorted by
  // number: 1003 (episode 1) comes before 1001 (episode 2).
  const Case cases[] = {
      {"object by season",
       R"({"episodes":{"1":[{"id":12,"episode_num":2},{"id":11,"episode_num":1}],"2":[{"id":21,"episode_num":1}]}})",
       {{1, {11, 12}}, {2, {21}}},
       {1, 2}},
      {"word key goes to season 0",
       R"({"episodes":{"extras":[{"id":1,"episode_num":1},{"id":2,"episode_num":2,"season":3}]}})",
       {{0, {1}}, {3, {2}}},
       {0, 3}},
      {"object by episode id",
       R"({"episodes":{"1001":{"id":1001,"episode_num":2,"season":2},"1002":{"id":1002,"episode_num":1},
           "1003":{"id":1003,"container_extension":"mp4","season":2,"episode_num":1}}})",
       {{2, {1003, 1001}}, {1, {1002}}},
       {1, 2}},
      {"small key holding one episode is a season",
       R"({"episodes":{"7":{"id":7,"episode_num":1,"season":1}}})",
       {{7, {}}},
       {}},
      {"flat array without seasons",
       R"({"episodes":[{"id":3,"episode_num":3},{"id":1,"episode_num":1},"junk",{"id":2,"episode_num":2}]})",
       {{1, {1, 2, 3}}},
       {1}},
      {"listed under 1 with its own season 3",
       R"({"episodes":{"1":[{"id":10,"episode_num":1},{"id":30,"episode_num":1,"season":"3"}]}})",
       {{1, {10}}, {3, {30}}},
       {1, 3}},
      {"episodes as text", R"({"episodes":"none"})", {}, {}},
      {"episodes as number", R"({"episodes":5})", {}, {}},
      {"bad episode skipped",
       R"({"episodes":{"1":[{"id":1,"episode_num":1,"title":5},{"id":2,"episode_num":2}]}})",
       {{1, {2}}},
       {1}},
      {"large integer key with a list",
       R"({"episodes":{"100":[{"id":5,"episode_num":1}]}})",
       {{100, {5}}},
       {100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = parse(c.json);
    // The two orders differ on purpose: in the row keyed by episode id the map holds season 2
    // first, because it was met first, while the season list is sorted to 1, 2. The row with the
    // small key 7 keeps an empty group but gets no season for it.
    EXPECT_EQ(layout(r.episodes), c.episodes);
    EXPECT_EQ(seasonNumbers(r.seasons), c.seasons);
  }
}

TEST(SeriesInfoParser, DeclaredAndMadeSeasons) {
  // Mixes declared seasons with groups that were never declared. Seasons 0 and 5 have episodes but
  // no declaration, so they are made up; season 2 has both; 1, 4 and 6 drop out.
  const auto r = parse(R"({
    "seasons":[{"season_number":1,"name":"One","episode_count":10},
               {"season_number":2,"name":"Two","episode_count":0},
               {"season_number":4,"name":4},
               "junk",
               {"season_number":6,"name":"Six"}],
    "episodes":{"2":[{"id":21,"episode_num":1},{"id":22,"episode_num":2}],
                "5":[{"id":52,"episode_num":2,"info":{"movie_image":"http://s52"}},
                     {"id":51,"episode_num":1,"info":{"movie_image":"http://s51"}}],
                "0":[{"id":1,"episode_num":1}],
                "6":[]}})");
  ASSERT_EQ(r.seasons.size(), 3u);  // 1 has no episodes, 4 is unreadable, 6 is empty
  EXPECT_EQ(r.seasons[0], (SeriesSeason{.name = "Specials", .seasonNumber = 0, .episodeCount = 1}));
  EXPECT_EQ(r.seasons[1].name, "Two");
  EXPECT_EQ(r.seasons[1].episodeCount, 2);  // 0 filled in
  EXPECT_EQ(r.seasons[2],
            (SeriesSeason{
                .name = "Sezon 5", .seasonNumber = 5, .episodeCount = 2, .cover = "http://s51"}));

  // A declared count above 0 is kept even when it disagrees with the list: 10 stays although two
  // episodes are present. Only a count of 0 was filled in above.
  const auto kept = parse(R"({"seasons":[{"season_number":1,"episode_count":10}],
      "episodes":{"1":[{"id":1,"episode_num":1},{"id":2,"episode_num":2}]}})");
  EXPECT_EQ(kept.seasons[0].episodeCount, 10);
}

TEST(SeriesInfoParser, SeasonOrderWithAndWithoutEpisodes) {
  // With no episodes at all there is nothing to match against, so the declared seasons stay, in
  // the order they were sent.
  const auto unsorted =
      parse(R"({"seasons":[{"season_number":3},{"season_number":1},{"season_number":2}]})");
  EXPECT_EQ(seasonNumbers(unsorted.seasons), (std::vector<std::int64_t>{3, 1, 2}));

  // Season keys with empty lists are not the same as no episodes: here the seasons are matched
  // against the groups, and every one without an episode is removed.
  const auto emptyLists = parse(R"({"seasons":[{"season_number":1}],"episodes":{"1":[],"2":[]}})");
  EXPECT_TRUE(emptyLists.seasons.empty());

  const auto sorted = parse(
      R"({"seasons":[{"season_number":3},{"season_number":1},{"season_number":2},{"season_number":1,"name":"again"}],
      "episodes":{"3":[{"id":31,"episode_num":1}],"1":[{"id":12,"episode_num":2},{"id":11,"episode_num":1}],
                  "2":[{"id":21,"episode_num":1}]}})");
  EXPECT_EQ(seasonNumbers(sorted.seasons), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(sorted.seasons[0].name, "again");  // a later declaration replaces the earlier one
  std::vector<std::int64_t> ids;
  // orderedEpisodes walks the seasons by number and the episodes by number within each, whatever
  // the JSON order, and stamps the given series id and name on every episode it returns.
  for (const auto& e : sorted.orderedEpisodes(9, "Show")) {
    ids.push_back(e.id);
    EXPECT_EQ(e.seriesId, 9);
    EXPECT_EQ(e.seriesName, "Show");
  }
  EXPECT_EQ(ids, (std::vector<std::int64_t>{11, 12, 21, 31}));
}

TEST(SeriesInfoParser, NextAndPreviousEpisode) {
  // Season 2 is sent before season 1, so stepping from 12 to 21 works just when neighbours are
  // taken in season order and not in map order.
  const auto r = parse(R"({"episodes":{"2":[{"id":21,"episode_num":1},{"id":22,"episode_num":2}],
                                      "1":[{"id":11,"episode_num":1},{"id":12,"episode_num":2}]}})");
  // Carries no season or episode number, so the lookup has to find the episode by its id alone.
  // The result takes its series id from this argument, as the check for 9 shows.
  const auto episode = [](std::int64_t id) {
    return SeriesEpisode{.id = id, .seriesId = 9, .seriesName = "S"};
  };
  const auto next = r.nextEpisodeAfter(episode(12));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->id, 21);
  EXPECT_EQ(next->seriesId, 9);
  EXPECT_EQ(r.previousEpisodeBefore(episode(21))->id, 12);
  EXPECT_EQ(r.previousEpisodeBefore(episode(11)), std::nullopt);
  // The last episode has no successor, and an id that is not in the response has no neighbour on
  // either side; both give an empty result instead of an error.
  EXPECT_EQ(r.nextEpisodeAfter(episode(22)), std::nullopt);
  EXPECT_EQ(r.nextEpisodeAfter(episode(99)), std::nullopt);
  EXPECT_EQ(r.previousEpisodeBefore(episode(99)), std::nullopt);
}

TEST(SeriesInfoParser, SeriesBlock) {
  // An empty array in place of the info object falls back to movie_data, while a real info object
  // wins over it. Info sent as text gives an empty record, but a wrong type inside the object
  // throws: series details are not skipped the way a bad episode is.
  EXPECT_EQ(parse(R"({"info":[],"movie_data":{"name":"From movie data"}})").info.name,
            "From movie data");
  EXPECT_EQ(parse(R"({"info":{"name":"Info"},"movie_data":{"name":"Other"}})").info.name, "Info");
  EXPECT_EQ(parse(R"({"info":"x"})").info, SeriesListItem{});
  EXPECT_EQ(parse("{}"), SeriesInfoResponse{});
  EXPECT_THROW(parse(R"({"info":{"name":5}})"), JsonTypeError);
}

TEST(SeriesInfoParser, QueriesOnAResponse) {
  SeriesInfoResponse r;
  r.seasons = {SeriesSeason{.name = "Two", .seasonNumber = 2}, SeriesSeason{.seasonNumber = 7}};
  // Built by hand so that groups and seasons disagree: two episodes of season 4 sit under key 0,
  // season 7 is declared but empty, and group 0 is not declared.
  r.episodes.set(0, {SeriesEpisode{.id = 3, .episodeNumber = 2, .seasonNumber = 4},
                     SeriesEpisode{.id = 1, .episodeNumber = 1, .seasonNumber = 4},
                     SeriesEpisode{.id = 2, .episodeNumber = 1}});
  r.episodes.set(2, {SeriesEpisode{.id = 20, .episodeNumber = 1, .seasonNumber = 2}});
  r.episodes.set(7, {});

  // The declared list decides while there is one: 7 is dropped for having no episodes, and 0 is
  // left out because it was not declared.
  EXPECT_EQ(seasonNumbers(SeriesInfoParser::seasonsWithEpisodes(r)),
            (std::vector<std::int64_t>{2}));
  EXPECT_EQ(SeriesInfoParser::firstSeasonWithEpisodes(r), 2);
  // There is no group 4, so the search falls back to each episode's own season number and sorts
  // the matches by episode number, giving 1 then 3.
  std::vector<std::int64_t> ids;
  for (const auto& e : SeriesInfoParser::episodesForSeason(r, 4)) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 3}));  // found by their own season
  EXPECT_TRUE(SeriesInfoParser::episodesForSeason(r, 9).empty());

  // With no declared seasons left, they are derived from the groups that hold episodes, so 0 now
  // appears and the empty 7 still does not.
  r.seasons.clear();
  EXPECT_EQ(seasonNumbers(SeriesInfoParser::seasonsWithEpisodes(r)),
            (std::vector<std::int64_t>{0, 2}));
  EXPECT_EQ(SeriesInfoParser::firstSeasonWithEpisodes(SeriesInfoResponse{}), std::nullopt);
  EXPECT_EQ(seriesInfoResponseFromListItem(SeriesListItem{.name = "S"}).info.name, "S");
}

TEST(SeriesInfoParser, SkippedEpisodesAreLoggedWithinBounds) {
  std::string episodes = R"([{"id":1,"episode_num":1,"title":"Kept"})";
  for (int i = 0; i < 20'000; ++i) episodes += R"(,{"id":2,"title":2})";
  tarvio::test::LogCapture log;
  const auto r = parse(R"({"episodes":)" + episodes + R"(],"seasons":[{"name":1},{"name":2}]})");
  // Counts seasons, not episodes: the flat array puts the one readable episode into a single
  // group.
  ASSERT_EQ(r.episodes.size(), 1u);
  const QStringList lines = log.text().split('\n', Qt::SkipEmptyParts);
  // Five single episode lines, one line with the total of 20,000, and two season lines make 8.
  // Episodes and seasons are counted separately, so the flood of bad episodes does not hide the
  // season messages.
  ASSERT_EQ(lines.size(), 8) << log.text().left(2000).toStdString();
  EXPECT_TRUE(lines[0].contains("skip episode: key \"title\": expected text, found number"));
  EXPECT_TRUE(lines[5].contains("skipped 20000 episode elements")) << lines[5].toStdString();
  EXPECT_TRUE(lines[6].contains("skip season:"));  // two seasons: both logged, no count
  EXPECT_TRUE(lines[7].contains("skip season:"));
}
