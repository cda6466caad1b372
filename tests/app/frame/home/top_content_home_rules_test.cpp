#include "frame/home/top_content_home_rules.h"

#include <gtest/gtest.h>

using namespace tarvio;
using namespace tarvio::frame;
using data::LiveStream;
using data::SeriesListItem;
using data::TopContentItem;
using data::TopContentResponse;
using data::VodStream;
using Rules = TopContentHomeRules;

namespace {

// Each entry gets the same type and count, so an order seen in a result comes from the position in
// the input and not from the counts.
TopContentItem entry(std::int64_t id, std::string name) {
  return {.streamId = id, .name = std::move(name), .type = 1, .count = 7};
}

TEST(TopContentHomeRules, StandInsCarryOnlyNameAndIdWithTheirKindsDefaults) {
  const auto movie = Rules::moviePlaceholder(entry(5, "Dune"));
  EXPECT_EQ(movie.name, "Dune");
  EXPECT_EQ(movie.streamId, 5);
  EXPECT_EQ(movie.streamType, "movie");
  EXPECT_EQ(movie.containerExtension, "mp4");
  EXPECT_EQ(movie.streamIcon, "");
  EXPECT_EQ(movie.categoryId, "");
  EXPECT_FALSE(movie.isAdult);

  const auto series = Rules::seriesPlaceholder(entry(6, "Dark"));
  // Comparing whole structs also catches a field set beyond name and id. For the channel below,
  // the stream type "live" is the one extra.
  EXPECT_EQ(series, (SeriesListItem{.name = "Dark", .seriesId = 6}));

  const auto channel = Rules::channelPlaceholder(entry(7, "News"));
  EXPECT_EQ(channel, (LiveStream{.name = "News", .streamType = "live", .streamId = 7}));
}

TEST(TopContentHomeRules, EveryPathKeepsAdultItemsOut) {
  struct Case {
    const char* what;
    VodStream movie;
    bool kept;
  };
  // The last case has a name in which an adult word sits inside the longer word "Canal". It has to
  // stay, so a plain substring match on such words would break it; a missing category is no reason
  // to drop an item either.
  const Case cases[] = {
      {"plain", {.name = "Dune", .streamId = 1, .categoryName = "Movies"}, true},
      {"adult name", {.name = "XXX Night", .streamId = 2}, false},
      {"adult flag", {.name = "Dune", .streamId = 3, .isAdult = true}, false},
      {"adult category", {.name = "Dune", .streamId = 4, .categoryName = "Adult 18+"}, false},
      {"no category", {.name = "Canal Film", .streamId = 5}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Rules::filterMovies({c.movie}).size(), c.kept ? 1u : 0u);
    // The series and the channel take the same four values as the movie, so the three filters have
    // to agree on each case. With one item going in, a size of 1 means kept and 0 means dropped.
    const SeriesListItem series{.name = c.movie.name,
                                .seriesId = c.movie.streamId,
                                .categoryName = c.movie.categoryName,
                                .isAdult = c.movie.isAdult};
    EXPECT_EQ(Rules::filterSeries({series}).size(), c.kept ? 1u : 0u);
    const LiveStream channel{.name = c.movie.name,
                             .streamId = c.movie.streamId,
                             .isAdult = c.movie.isAdult,
                             .categoryName = c.movie.categoryName};
    EXPECT_EQ(Rules::filterChannels({channel}).size(), c.kept ? 1u : 0u);
  }
}

TEST(TopContentHomeRules, TheFastPathDropsAdultNamedEntriesBeforeMakingStandIns) {
  const TopContentResponse raw{
      .movies = {entry(1, "Dune"), entry(2, "Hot PORN tonight"), entry(3, "Arrival")},
      .series = {entry(4, "Dark"), entry(5, "Erotic Tales")},
      .channels = {entry(6, "News"), entry(7, "Playboy TV"), entry(8, "")},
  };
  const auto home = Rules::fastFromRaw(raw);
  // Of the ids 1, 2 and 3 the middle one goes because of its name; the other two keep their ids
  // and their order.
  ASSERT_EQ(home.movies.size(), 2u);
  EXPECT_EQ(home.movies[0].streamId, 1);
  EXPECT_EQ(home.movies[1].streamId, 3);
  ASSERT_EQ(home.series.size(), 1u);
  EXPECT_EQ(home.series[0].seriesId, 4);
  // The fast path keeps an unnamed channel: only the catalogue's answer can drop it.
  ASSERT_EQ(home.channels.size(), 2u);
  EXPECT_EQ(home.channels[0].streamId, 6);
  EXPECT_EQ(home.channels[1].streamId, 8);
  EXPECT_TRUE(Rules::fastFromRaw(TopContentResponse{}).isEmpty());
}

TEST(TopContentHomeRules, ChannelsMapToTheCatalogueInTheOperatorsOrder) {
  const std::map<std::int64_t, LiveStream> catalogue{
      {10, LiveStream{.name = "Sport 1", .streamId = 10, .epgChannelId = "sport1.ro"}},
      {11, LiveStream{.name = "Film Now", .streamId = 11}},
  };
  const std::vector<TopContentItem> raw{entry(11, "Film Now"), entry(99, ""),
                                        entry(98, "Pop Up"),   entry(10, "renamed by panel"),
                                        entry(97, "XXX Live"), entry(10, "Sport 1")};
  const auto mapped = Rules::mapChannels(raw, catalogue);
  // Each channel is reduced to id and name, so one comparison covers order, drops and names
  // together.
  std::vector<std::pair<std::int64_t, std::string>> got;
  for (const auto& c : mapped) got.emplace_back(c.streamId, c.name);
  const std::vector<std::pair<std::int64_t, std::string>> expected{
      {11, "Film Now"}, {98, "Pop Up"}, {10, "Sport 1"}, {10, "Sport 1"}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(mapped[2].epgChannelId, "sport1.ro");  // the catalogue's record, not the entry's
  EXPECT_EQ(mapped[1].streamType, "live");
}

TEST(TopContentHomeRules, ALaterAnswerNeverEmptiesAShownList) {
  const TopContentHome shown{.movies = {VodStream{.name = "Old", .streamId = 1}},
                             .series = {SeriesListItem{.name = "Old", .seriesId = 2}},
                             .channels = {LiveStream{.name = "Old", .streamId = 3}}};
  // The movies alone have something new, so the merge has to decide list by list: "New" replaces
  // "Old" among the movies, while the two empty lists fall back to what is shown.
  const TopContentHome next{.movies = {VodStream{.name = "New", .streamId = 4}}};
  const auto kept = Rules::keepingShownLists(next, shown);
  EXPECT_EQ(kept.movies, next.movies);
  EXPECT_EQ(kept.series, shown.series);
  EXPECT_EQ(kept.channels, shown.channels);
}

}  // namespace
