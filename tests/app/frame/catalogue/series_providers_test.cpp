/*
 * Runs the series providers against a test panel: loading details, paging and refreshing the list,
 * resuming an episode, and turning an episode into a movie record. Tests that need a session take
 * a signed-in container from the fixture class, then change state through a notifier or await a
 * future, and compare what the providers hold afterwards. Panel faults are narrowed to the details
 * request, so sign-in and the list keep working while details fail.
 */
#include "frame/catalogue/series_providers.h"

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/common/state_error.h"

using namespace tarvio;
using namespace tarvio::frame;
using namespace std::chrono_literals;
using catalogue::SeriesRepository;
using data::EpisodeContinueEntry;
using data::SeriesCategory;
using frame::test::FrameFixture;
using support::blockingWait;
using support::state::ProviderContainer;
using test_panel::PanelFault;

namespace {

// Three categories of 100 series, each of two seasons of three episodes (series 30001 has the
// episodes 40001 to 40006).
constexpr test_panel::CatalogueSize kLargeCatalogue{.seriesCategories = 3,
                                                    .seriesPerCategory = 100};

class SeriesProvidersTest : public ::testing::Test, public FrameFixture {
 protected:
  SeriesProvidersTest() : FrameFixture(kLargeCatalogue) {}

  // Builds a new container and returns it once sign-in and both series providers have settled. The
  // checks are EXPECTs because ASSERT macros need a void function, so after a failed sign-in the
  // container is still returned and the test runs on.
  std::unique_ptr<ProviderContainer> signedIn() {
    auto c = catalogueContainer();
    EXPECT_TRUE(signInAndSettle(*c, credentials(), seriesCategoriesProvider, seriesListProvider));
    EXPECT_FALSE(c->read(seriesCategoriesProvider).categories.empty());
    return c;
  }
  // Waits for the details and returns the load exception's message, or an empty string if they
  // load. Other exception types are not caught here and end the calling test.
  static std::string failureOf(ProviderContainer& c, std::int64_t id) {
    try {
      blockingWait(c.future(seriesInfoProvider(id)));
    } catch (const SeriesInfoLoadException& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(SeriesProvidersTest, SeriesDetailsWithoutEpisodesAreReadOnceMoreThenExplained) {
  struct Case {
    const char* name;
    std::optional<PanelFault> fault;
    int requests;
    const char* message;  // none: the details load
  };
  // An empty fault leaves the panel answering normally, and -1 leaves the number of requests
  // unchecked. Seasons with an empty episodes object count as a successful answer, yet the details
  // are requested a second time before kNoEpisodes is reported.
  const Case cases[] = {
      {"episodes listed", std::nullopt, 1, nullptr},
      {"seasons without episodes",
       PanelFault::answer("application/json",
                          R"({"seasons":[{"season_number":1,"name":"Season 1","episode_count":3}],)"
                          R"("info":{"name":"Empty Show"},"episodes":{}})"),
       2, SeriesInfoLoadException::kNoEpisodes},
      {"panel fails", PanelFault::withStatus(500), -1, SeriesInfoLoadException::kLoadFailed},
  };
  // The increment comes before use, so the rows ask for 30002, 30003 and 30004. A repeated id
  // could be answered from an earlier row's details and spoil the request count.
  std::int64_t id = 30001;
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto c = signedIn();
    // The previous row's fault stays set until here, so the first row would otherwise be the only
    // one with a known start. Requests are cleared after sign-in, which leaves the details
    // requests alone in the count.
    panel.clearFaults();
    if (tc.fault) panel.setFault("/player_api.php", *tc.fault, "get_series_info");
    panel.clearRequests();
    const auto message = failureOf(*c, ++id);  // a series never asked for before
    EXPECT_EQ(message, tc.message ? tc.message : "");
    if (tc.requests >= 0) {
      EXPECT_EQ(asked("get_series_info"), tc.requests);
    }
  }
  // This container never signs in. The expected StateError is not what failureOf catches, hence
  // the separate try block, and ADD_FAILURE covers the case where nothing is thrown at all.
  auto c = std::make_unique<ProviderContainer>(overrides());
  try {
    blockingWait(c->future(seriesInfoProvider(30001)));
    ADD_FAILURE() << "details without a session";
  } catch (const StateError& e) {
    EXPECT_STREQ(e.what(), "Not authenticated");
  }
}

TEST_F(SeriesProvidersTest, RefreshingTheWholeCatalogueShowsItsFirstPageAndKeepsTheCount) {
  auto c = signedIn();
  auto& list = c->notifier(seriesListProvider);
  blockingWait(list.selectCategory(
      SeriesCategory{.categoryId = SeriesRepository::kAllId, .categoryName = "All"}));
  // The state is copied into s, so it must be read again after each step. Three categories of 100
  // give 300 series, of which the first page holds 200.
  auto s = c->read(seriesListProvider);
  ASSERT_EQ(s.items.size(), 200u);
  EXPECT_EQ(s.totalCount, 300);
  EXPECT_TRUE(s.hasMore);

  blockingWait(list.refreshCategory());
  s = c->read(seriesListProvider);
  EXPECT_EQ(s.items.size(), 200u);
  EXPECT_EQ(s.totalCount, 300);
  EXPECT_TRUE(s.hasMore);
  EXPECT_FALSE(s.isLoading);

  // The second page brings the remaining 100, so 200 + 100 reaches the total and hasMore turns
  // false.
  blockingWait(list.loadMore());
  s = c->read(seriesListProvider);
  EXPECT_EQ(s.items.size(), 300u);
  EXPECT_FALSE(s.hasMore);
  // Back to the first page: the rest can be paged in again.
  blockingWait(list.refreshCategory());
  s = c->read(seriesListProvider);
  EXPECT_EQ(s.items.size(), 200u);
  EXPECT_EQ(s.totalCount, 300);
  EXPECT_TRUE(s.hasMore);
}

TEST_F(SeriesProvidersTest, ResumingAnEpisodeHandsOverItsNextEpisodeAndTheSeriesList) {
  auto c = signedIn();
  struct Case {
    const char* name;
    std::int64_t seriesId;
    std::int64_t episodeId;
    std::int64_t duration;
    std::optional<std::int64_t> expectedDuration;
    std::optional<std::int64_t> expectedNext;
    int expectedIndex;
    std::size_t expectedPlaylist;
  };
  // Episode 40002 is second of six, so its index is 1 and the next is 40003; 40006 has index 5 and
  // no next. An episode missing from the list falls back to index 0 but keeps the six-entry
  // playlist. A stored duration of 0 is handed over as no duration.
  const Case cases[] = {
      {"middle episode", 30001, 40002, 2700, 2700, 40003, 1, 6},
      {"no duration", 30001, 40002, 0, std::nullopt, 40003, 1, 6},
      {"last episode", 30001, 40006, 2700, 2700, std::nullopt, 5, 6},
      {"episode not in the list", 30001, 49999, 2700, 2700, std::nullopt, 0, 6},
      {"unknown series", 39999, 40002, 2700, 2700, std::nullopt, 0, 0},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // The fault is not cleared again, so this row has to stay last. Playback is still handed over
    // when the details fail, but with an empty playlist and the given name as its title.
    if (tc.seriesId == 39999) {
      panel.setFault("/player_api.php", PanelFault::withStatus(500), "get_series_info");
    }
    // Season 1 and episode 2 are the same in each row, so the expected S01E02, even for 40006,
    // shows that the name follows the entry and not the episode found.
    EpisodeContinueEntry entry{.contentId = tc.episodeId,
                               .seriesId = tc.seriesId,
                               .seasonNumber = 1,
                               .episodeNumber = 2,
                               .title = "Episode",
                               .durationSecs = tc.duration,
                               .positionSecs = 300};
    blockingWait(resumeEpisodePlayback(*c, entry, "Given Name"));
    const auto session = c->read(vodPlaybackSessionProvider);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->startPositionSecs, 300);
    EXPECT_EQ(session->durationSecs, tc.expectedDuration);
    ASSERT_TRUE(session->episode);
    EXPECT_EQ(session->episode->id, tc.episodeId);
    EXPECT_EQ(session->stream.streamType, "series_episode");
    EXPECT_EQ(session->stream.name, "Given Name S01E02");
    // Comparing optional ids lets a missing next episode equal std::nullopt without dereferencing
    // it.
    EXPECT_EQ(session->nextEpisode ? std::optional(session->nextEpisode->id) : std::nullopt,
              tc.expectedNext);
    EXPECT_EQ(session->autoPlayNext, tc.expectedNext.has_value());
    EXPECT_EQ(session->browsePlaylistIndex, tc.expectedIndex);
    EXPECT_EQ(session->browsePlaylist.size(), tc.expectedPlaylist);
    EXPECT_EQ(session->browseListTitle,
              tc.expectedPlaylist ? "Series " + std::to_string(tc.seriesId) : "Given Name");
  }
}

TEST_F(SeriesProvidersTest, AnEpisodeBecomesAMovieRecordNamedAfterItsSeries) {
  const data::SeriesEpisode episode{.id = 41234,
                                    .episodeNumber = 7,
                                    .containerExtension = "mp4",
                                    .seasonNumber = 12,
                                    .movieImage = "http://img/e.jpg",
                                    .seriesId = 30001,
                                    .seriesName = "Show"};
  // Season and episode are padded to two digits: 12 stays S12 and 7 becomes E07. The episode's own
  // id becomes the stream id, not the series id.
  const auto stream = seriesEpisodeToVodStream(episode);
  EXPECT_EQ(stream.name, "Show S12E07");
  EXPECT_EQ(stream.streamType, "series_episode");
  EXPECT_EQ(stream.streamId, 41234);
  EXPECT_EQ(stream.streamIcon, "http://img/e.jpg");
  EXPECT_EQ(stream.containerExtension, "mp4");
  EXPECT_EQ(stream.num, 0);
  EXPECT_FALSE(stream.isAdult);
  EXPECT_FALSE(stream.categoryName);
}

}  // namespace
