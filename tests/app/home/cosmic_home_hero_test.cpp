// The cinematic hero on a signed-in account of the loopback panel: the real channel preview over
// scripted players on a manual timeline (which also runs the focus debounce), the real router,
// and a parental gate the test answers.
#include "home/cosmic_home_hero.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "app/playback/controllers/fake_player.h"
#include "app/playback/controllers/fake_timeline.h"
#include "app/playback/controllers/launched.h"
#include "data/local/parental_settings_dao.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/live_providers.h"
#include "frame/home/home_last_activity_providers.h"
#include "frame/parental/request_adult_access.h"
#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "playback/controllers/channel_preview_controller.h"
#include "playback/playback_connection_registry.h"
#include "support/router/router.h"
#include "ui/focus/tv_home_focus_registry.h"

using namespace tarvio;
using namespace std::chrono_literals;
using home::CosmicCoverItem;
using home::CosmicHeroMode;
using home::CosmicHomeHero;
using home::HomeFocusLane;
using playback::testing::FakePlayers;
using playback::testing::FakeTimeline;
using playback::testing::launch;
using support::blockingWait;
using support::state::ProviderContainer;

namespace {

// The icon address is padded with blanks on purpose, so a test that expects the bare address also
// proves the hero trims it. The adult flag changes the category too, because the gate is handed
// the category name along with the flag.
CosmicCoverItem liveCover(std::int64_t id, bool adult = false) {
  data::LiveStream c;
  c.streamId = id;
  c.num = id;
  c.name = "Channel " + std::to_string(id);
  c.streamIcon = "  http://logos.test/" + std::to_string(id) + ".png ";
  c.isAdult = adult;
  c.categoryId = adult ? "90" : "1";
  c.categoryName = adult ? "Adult XXX" : "Live 1";
  return home::CosmicLiveCover{c};
}

// Carries no rating, date, genre or plot, so text under the title of such a cover can only have
// come from the panel's details.
CosmicCoverItem movieCover(std::int64_t id) {
  data::VodStream m;
  m.streamId = id;
  m.name = "Movie " + std::to_string(id);
  m.streamIcon = "http://posters.test/" + std::to_string(id) + ".jpg";
  return home::CosmicMovieCover{m};
}

// The first backdrop is blank and the cover points to another host, so the address on the stage
// shows which picture was picked: for 30002 it must be the second backdrop, not the blank entry or
// the cover.
CosmicCoverItem seriesCover(std::int64_t id) {
  data::SeriesListItem s;
  s.seriesId = id;
  s.name = "Series " + std::to_string(id);
  s.plot = "A generated series.";
  s.backdropPath = {" ", "http://backdrops.test/" + std::to_string(id) + ".jpg"};
  s.cover = "http://covers.test/" + std::to_string(id) + ".jpg";
  return home::CosmicSeriesCover{s};
}

class CosmicHomeHeroTest : public ::testing::Test, public frame::test::FrameFixture {
 protected:
  CosmicHomeHeroTest() : FrameFixture(test_panel::CatalogueSize{.adultChannels = 1}) {}

  // One call of the parental gate with the arguments it received. The defaulted equality lets a
  // test compare the whole call at once.
  struct Asked {
    std::string label;
    bool isAdult = false;
    std::optional<std::string> category;
    bool operator==(const Asked&) const = default;
  };

  // The hero is made last, once the sign-in has produced a live repository, so its preview exists
  // from a test's first line. A fatal failure here leaves the hero null, but gtest then skips the
  // test body.
  void SetUp() override {
    // Records the call before answering. allowAdult is read when the gate is asked, not when the
    // container is built, so a test can change the answer between two cases.
    frame::AdultAccessGate gateAnswer = [this](ProviderContainer&, std::string label, bool isAdult,
                                               std::optional<std::string> category,
                                               frame::GateCaller) -> QCoro::Task<bool> {
      asked.push_back({std::move(label), isAdult, std::move(category)});
      co_return allowAdult;
    };
    container = std::make_unique<ProviderContainer>(overrides({
        frame::catalogueClientProfilesProvider.overrideWithValue(panel::test::quickProfiles()),
        frame::appRouterProvider.overrideWithValue(router),
        frame::adultAccessGateProvider.overrideWithValue(gateAnswer),
    }));
    auto& c = *container;
    c.read(frame::liveCategoriesProvider);
    ASSERT_TRUE(
        blockingWait(c.notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
    ASSERT_TRUE(waitFor([&] { return c.read(frame::liveRepositoryProvider) != nullptr; }));
    makeHero();
  }
  // Can be called again after the hero is reset. Each new hero gets the same container, timeline,
  // players and gate, so players.opened keeps the players of earlier heroes as well.
  void makeHero() {
    CosmicHomeHero::Environment environment;
    environment.container = container.get();
    environment.runtime = timeline.runtime(players.factory());
    environment.runtime.gate = &gate;
    hero = std::make_unique<CosmicHomeHero>(std::move(environment));
  }

  // The order matters: the hero goes first, while the container and timeline it was given still
  // exist. The fake time then runs on so that pending stops can finish, the connections are
  // released and given time of their own, and the container goes last.
  void TearDown() override {
    hero.reset();
    timeline.settle(2min);
    launch(playback::PlaybackConnectionRegistry::releaseAll());
    timeline.settle(5s);
    spin(300);  // the sign-in's loads end before the panel goes
    container.reset();
  }

  // Moves the fake time on and lets the panel's answers in.
  void advance(std::chrono::milliseconds by) {
    // Two clocks are at work. The timeline fires debounces and player timers, while the panel
    // answers over a real loopback connection and needs real milliseconds from spin. The closing
    // step of 0 ms runs what those answers made due without moving the fake time.
    timeline.advance(by);
    spin(20);
    timeline.advance(0ms);
  }
  // A live cover focused long enough for its channel to play.
  void previewLive(std::int64_t id) {
    hero->focusCover(liveCover(id));
    advance(CosmicHomeHero::kLiveDebounce);
    // The debounce alone only triggers the start; these two seconds of fake time let the channel
    // open and reach its picture.
    advance(2s);
    ASSERT_NE(runningPlayerFor(id), nullptr);
    ASSERT_EQ(hero->mode(), CosmicHeroMode::livePreview);
  }
  // Matches the id between a slash and a dot, so 1003 finds an address ending in /1003.ts but not
  // /11003.ts or /10031.ts. Gives null both when the channel was never opened and when its players
  // are all disposed.
  std::shared_ptr<playback::testing::FakePlayer> runningPlayerFor(std::int64_t id) const {
    for (const auto& p : players.opened) {
      if (p->uri.contains(QStringLiteral("/%1.").arg(id)) && !p->isDisposed()) return p;
    }
    return nullptr;
  }
  // Counts disposed players too, which tells a channel that never started (0) from one that
  // started and was stopped (1), a difference runningPlayerFor cannot show.
  int openedFor(std::int64_t id) const {
    int n = 0;
    for (const auto& p : players.opened) n += p->uri.contains(QStringLiteral("/%1.").arg(id));
    return n;
  }
  // Counts what reached the panel since its request list was last cleared. Both the action and the
  // movie id must match, so requests for other movies or from the sign-in do not count.
  int vodInfoAsked(std::int64_t id) const {
    int n = 0;
    for (const auto& r : panel.requests("/player_api.php")) {
      n += r.queryValue("action") == "get_vod_info" && r.queryValue("vod_id") == std::to_string(id);
    }
    return n;
  }

  std::shared_ptr<support::router::Router> router =
      std::make_shared<support::router::Router>(frame::AppRoutes::table(), "/home");
  std::vector<Asked> asked;
  bool allowAdult = true;
  std::unique_ptr<ProviderContainer> container;
  FakeTimeline timeline;
  // Built from the timeline, which therefore has to be declared above it.
  FakePlayers players{timeline};
  playback::GlobalPlaybackGate gate;
  // Declared last so that it is destroyed first: it is handed plain pointers to the container and
  // the gate above.
  std::unique_ptr<CosmicHomeHero> hero;
};

TEST_F(CosmicHomeHeroTest, FastMovesOverLiveCoversStartNothingButTheTitleFollowsEachAtOnce) {
  ASSERT_TRUE(hero->preview());  // made once the live repository exists
  // Kept only to compare addresses at the end, where the preview must still be the same object
  // after a change of channel.
  const auto* preview = hero->preview().get();
  EXPECT_TRUE(hero->stage()->idle());
  EXPECT_EQ(hero->stage()->idleText(), QStringLiteral("ACAS\u0102"));
  // Each lap stops 10 ms short of the debounce and the next focus starts it afresh. Were it
  // counted from the first focus, channel 1001 would open during the second lap.
  for (std::int64_t id = 1001; id <= 1005; ++id) {
    hero->focusCover(liveCover(id));
    const QString name = QStringLiteral("Channel %1").arg(id);
    EXPECT_EQ(hero->stage()->title(), name);
    EXPECT_EQ(hero->stage()->badge(), QStringLiteral("DETALII"));
    EXPECT_EQ(hero->stage()->backdropUrl(), QStringLiteral("http://logos.test/%1.png").arg(id));
    EXPECT_EQ(hero->hint(), name);
    advance(CosmicHomeHero::kLiveDebounce - 10ms);
  }
  EXPECT_TRUE(players.opened.empty());

  // The last one rests: it plays pinned, as a transport stream.
  advance(10ms);
  // The last lap left 1005 resting for the debounce less 10 ms, and the step above completes it.
  // This wait is for the player to open and show its picture.
  advance(2s);
  // Exactly one player in total, so none of the four channels passed on the way was opened even
  // briefly.
  ASSERT_EQ(players.opened.size(), 1u);
  const auto player = runningPlayerFor(1005);
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->uri.endsWith(".ts"));
  EXPECT_EQ(hero->mode(), CosmicHeroMode::livePreview);
  EXPECT_EQ(hero->heroLiveStream()->streamId, 1005);
  EXPECT_TRUE(hero->preview()->pinned());
  // Pinned, yet silent: the hero's channel never plays its sound.
  EXPECT_FALSE(player->calls.contains("volume 1")) << player->calls.join(", ").toStdString();
  EXPECT_EQ(hero->stage()->badge(), QStringLiteral("LIVE"));
  EXPECT_TRUE(hero->stage()->showLive());
  EXPECT_FALSE(hero->stage()->showCover());  // the player has its picture
  EXPECT_NE(hero->previewSource(), nullptr);

  // The next channel drops the running video at once and replaces it 300 ms later.
  hero->focusCover(liveCover(1006));
  EXPECT_EQ(hero->mode(), CosmicHeroMode::coverBackdrop);
  EXPECT_FALSE(hero->heroLiveStream());
  EXPECT_TRUE(hero->stage()->showCover());
  advance(CosmicHomeHero::kLiveDebounce);
  advance(2s);
  EXPECT_TRUE(player->isDisposed());
  EXPECT_NE(runningPlayerFor(1006), nullptr);
  EXPECT_EQ(hero->preview().get(), preview);  // one preview for every channel
  EXPECT_EQ(openedFor(1006), 1);
}

// The 200 ms below are shorter than the live debounce, so the channel's start is still pending
// when the movie takes the focus and has to cancel it.
TEST_F(CosmicHomeHeroTest, AMovieFocusedBeforeTheLiveDebounceEndsNeverStartsTheChannel) {
  hero->focusCover(liveCover(1002));
  advance(200ms);
  hero->focusCover(movieCover(20001));
  EXPECT_EQ(hero->hint(), QStringLiteral("Cite\u0219te detaliile\u2026"));
  EXPECT_EQ(hero->stage()->title(), QStringLiteral("Movie 20001"));
  EXPECT_TRUE(hero->stage()->subtitle().isEmpty());
  // Far longer than both debounces, so a channel start left pending would show up here, and the
  // movie's request goes out as well.
  advance(5s);
  EXPECT_EQ(openedFor(1002), 0);
  EXPECT_TRUE(players.opened.empty());

  // Once the movie's focus rests its details come from the panel.
  ASSERT_TRUE(waitFor([&] { return !hero->stage()->subtitle().isEmpty(); }));
  EXPECT_EQ(vodInfoAsked(20001), 1);
  // Rating, release date and genre, joined by middle dots. The list item had none of them.
  EXPECT_EQ(hero->stage()->subtitle(),
            QStringLiteral("\u2605 7.5 \u00b7 2021-05-01 \u00b7 Action"));
  EXPECT_EQ(hero->stage()->overview(), QStringLiteral("A generated movie."));
  EXPECT_EQ(hero->stage()->title(), QStringLiteral("Movie 20001"));
  // The panel has no picture for it: the list's poster stays.
  EXPECT_EQ(hero->stage()->backdropUrl(), QStringLiteral("http://posters.test/20001.jpg"));
  EXPECT_EQ(hero->mode(), CosmicHeroMode::coverBackdrop);
}

// The answer has to be matched against the cover focused when it arrives, not the one focused when
// it was asked for. Both cases send a slow request, move the focus, then wait until the slow
// answer has come in.
TEST_F(CosmicHomeHeroTest, MovieDetailsThatArriveAfterTheFocusMovedOnAreDropped) {
  struct Case {
    const char* name;
    std::int64_t late;
    CosmicCoverItem next;
    QString title;
    QString subtitle;
  };
  // In the series case a late answer would fill the empty subtitle. In the movie case the expected
  // subtitle is the same text movie 20001 gets, so it is the title that tells whose details are on
  // the stage.
  const Case cases[] = {
      {"then a series", 20001, seriesCover(30001), QStringLiteral("Series 30001"), QString()},
      // The second movie's answer comes first; the first one's must not replace it.
      {"then another movie", 20002, movieCover(20003), QStringLiteral("Movie 20003"),
       QStringLiteral("\u2605 7.5 \u00b7 2021-05-01 \u00b7 Action")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    panel.clearRequests();
    // The delay applies to a single request, so the movie focused second is answered without it
    // and overtakes the first.
    panel.setFault("/player_api.php", test_panel::PanelFault{.delay = 700ms, .times = 1},
                   "get_vod_info");
    hero->focusCover(movieCover(c.late));
    advance(CosmicHomeHero::kVodDebounce);
    // The first request must have reached the panel before the focus moves on. Otherwise it might
    // never be sent, or the next movie's request could use up the delay.
    ASSERT_TRUE(waitFor([&] { return vodInfoAsked(c.late) == 1; }));
    hero->focusCover(c.next);
    advance(CosmicHomeHero::kVodDebounce);
    // Real time, because the panel's delay does not follow the timeline: 1200 ms leaves a margin
    // over the 700 ms.
    spin(1200);  // the late answer is in
    EXPECT_EQ(hero->stage()->title(), c.title);
    EXPECT_EQ(hero->stage()->subtitle(), c.subtitle);
    panel.clearFaults();
  }
}

TEST_F(CosmicHomeHeroTest, OkOnAMovieOrSeriesStopsThePinnedChannelBeforeItsPageOpens) {
  struct Case {
    const char* name;
    CosmicCoverItem item;
    std::string location;
  };
  const Case cases[] = {
      {"movie", movieCover(20001), "/movies/20001"},
      {"series", seriesCover(30001), "/series/30001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaves the page the previous case opened, so that the location seen later comes from this
    // case alone.
    router->go("/home");
    previewLive(1003);
    const auto player = runningPlayerFor(1003);
    ASSERT_TRUE(hero->preview()->pinned());
    bool stoppedFirst = false;
    // Looks at the player at the very moment the location changes. A check after openCover has
    // finished would pass even if the page had opened first and the channel had stopped later.
    const auto listening = router->addListener([&] {
      if (router->location() == c.location) stoppedFirst = player->isDisposed();
    });
    // Started without blocking, because opening may wait on the fake time, which nothing but the
    // loop below moves on.
    auto opening = launch(hero->openCover(c.item));
    ASSERT_TRUE(waitFor([&] {
      timeline.advance(50ms);
      return opening->done;
    }));
    router->removeListener(listening);
    EXPECT_EQ(router->location(), c.location);
    EXPECT_TRUE(stoppedFirst);
    EXPECT_EQ(hero->mode(), CosmicHeroMode::coverBackdrop);
    EXPECT_FALSE(hero->heroLiveStream());
    // The list item itself travels with the route as a std::any. A cast to the wrong type throws,
    // hence the type is asserted before each cast.
    const auto& extra = router->top().extra;
    if (const auto* movie = std::get_if<home::CosmicMovieCover>(&c.item)) {
      ASSERT_EQ(extra.type(), typeid(data::VodStream));
      EXPECT_EQ(std::any_cast<data::VodStream>(extra).streamId, movie->movie.streamId);
    } else {
      ASSERT_EQ(extra.type(), typeid(data::SeriesListItem));
      EXPECT_EQ(std::any_cast<data::SeriesListItem>(extra).seriesId, 30001);
    }
    // Neither movies nor series go through the parental gate on this path.
    EXPECT_TRUE(asked.empty());
  }
}

TEST_F(CosmicHomeHeroTest, ALiveCoverOpensThePlayerOnlyPastTheParentalGate) {
  struct Case {
    const char* name;
    bool allow;
    std::string location;
  };
  const Case cases[] = {
      {"refused", false, "/home"},
      {"granted", true, "/player"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    router->go("/home");
    // Drops any earlier session, so one found after the opening was made by this case.
    container->notifier(frame::playbackSessionProvider).set(std::nullopt);
    asked.clear();
    allowAdult = c.allow;
    hero->focusCover(liveCover(1013, true));
    advance(CosmicHomeHero::kLiveDebounce);
    advance(2s);
    auto opening = launch(hero->openCover(liveCover(1013, true)));
    ASSERT_TRUE(waitFor([&] {
      timeline.advance(50ms);
      return opening->done;
    }));
    // The list was cleared before the cover was focused, so a single entry also proves that
    // focusing alone does not ask the gate.
    ASSERT_EQ(asked.size(), 1u);
    // The label carries the channel's id, and the category is passed by its name, not by its id
    // "90".
    EXPECT_EQ(asked[0], (Asked{"cosmic_live:1013", true, "Adult XXX"}));
    EXPECT_EQ(router->location(), c.location);
    // Either way the hero shows the channel's cover, not its video.
    EXPECT_EQ(hero->mode(), CosmicHeroMode::coverBackdrop);
    EXPECT_FALSE(hero->heroLiveStream());
    EXPECT_EQ(hero->stage()->title(), QStringLiteral("Channel 1013"));
    EXPECT_EQ(runningPlayerFor(1013), nullptr);
    const auto session = container->read(frame::playbackSessionProvider);
    if (!c.allow) {
      EXPECT_FALSE(session);
      continue;
    }
    ASSERT_TRUE(session);
    // The player gets a list holding just this channel, with the index pointing at it, rather than
    // the whole lane.
    ASSERT_EQ(session->streams.size(), 1u);
    EXPECT_EQ(session->streams[0].streamId, 1013);
    EXPECT_EQ(session->index, 0);
  }
}

TEST_F(CosmicHomeHeroTest, UnderParentalControlARestrictedChannelShowsOnlyItsCover) {
  // Writes to the database the container itself uses, under the signed-in account's id, and before
  // the first focus, so the hero meets these settings when it decides whether to play.
  data::ParentalSettingsDao dao(*container->read(frame::databaseHelperProvider));
  data::ParentalConfig config;
  config.enabled = true;
  config.adultMode = data::AdultContentMode::pin;
  blockingWait(dao.saveConfig(container->read(frame::authProvider).session->account.id, config));
  struct Case {
    const char* name;
    CosmicCoverItem item;
    bool plays;
  };
  // Its adult flag stays false and only the category name marks it, so this case fails if the hero
  // looks at the flag alone.
  auto adultByCategory = liveCover(1012);
  std::get<home::CosmicLiveCover>(adultByCategory).stream.categoryName = "XXX 18+";
  const Case cases[] = {
      {"flagged adult", liveCover(1013, true), false},
      {"in an adult category", adultByCategory, false},
      {"a clean channel", liveCover(1001), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto id = std::get<home::CosmicLiveCover>(c.item).stream.streamId;
    hero->focusCover(c.item);
    advance(CosmicHomeHero::kLiveDebounce);
    // For a restricted channel this is true at the first try, as there is no player to wait for.
    // The waits after it give a channel that should stay silent the time to start wrongly.
    ASSERT_TRUE(waitFor([&] {
      advance(100ms);
      return !c.plays || runningPlayerFor(id);
    }));
    spin(300);  // the settings are read
    advance(2s);
    EXPECT_EQ(openedFor(id), c.plays ? 1 : 0);
    EXPECT_EQ(hero->mode(), c.plays ? CosmicHeroMode::livePreview : CosmicHeroMode::coverBackdrop);
    // The restriction is on the video only: the title is shown for restricted channels too.
    EXPECT_EQ(hero->stage()->title(), QString::fromStdString(home::coverTitle(c.item)));
  }
}

TEST_F(CosmicHomeHeroTest, DockLanesKeepOrStopTheChannelAndShowTheLastActivityHero) {
  // Lives on the test's stack while the hero lives until TearDown, so it has to be detached at the
  // end of the test.
  home::CosmicHomeViewModel view;
  hero->attachView(&view);
  // The sign-in's own picks land first, so only the test's states follow.
  ASSERT_TRUE(
      waitFor([&] { return !container->read(frame::homeLastActivityCosmicProvider).isLoading(); }));
  spin(300);
  auto& lastActivity = container->notifier(frame::homeLastActivityCosmicProvider);

  // Top channels: the running channel stays, pinned, and the hint goes.
  previewLive(1004);
  const auto player = runningPlayerFor(1004);
  view.onLaneFocused(HomeFocusLane::topChannels);
  advance(2s);
  EXPECT_FALSE(player->isDisposed());
  EXPECT_TRUE(hero->preview()->pinned());
  EXPECT_EQ(hero->mode(), CosmicHeroMode::livePreview);
  EXPECT_FALSE(hero->hint());

  // The side rail keeps it too, and a debounce pending when the rail takes focus never runs.
  hero->focusCover(liveCover(1005));
  // The focus on 1005 has only just begun its debounce, and the two seconds that follow run well
  // past it, so a start that was not cancelled would show in openedFor.
  ui::TvHomeFocusRegistry::notifyEnterSidebar();
  advance(2s);
  EXPECT_EQ(openedFor(1005), 0);
  ui::TvHomeFocusRegistry::notifyLeaveSidebar();
  EXPECT_FALSE(hero->preview()->pinned());

  // The last-activity lane while its model loads: the idle hero with its default label.
  previewLive(1006);
  // Puts the model back to loading, so the lane takes the focus with no hero to show yet.
  lastActivity.publishLoading();
  view.onLaneFocused(HomeFocusLane::lastActivity);
  advance(2s);
  EXPECT_EQ(hero->mode(), CosmicHeroMode::idle);
  EXPECT_FALSE(hero->metadata());
  EXPECT_FALSE(hero->focusedItem());
  EXPECT_FALSE(hero->hint());
  EXPECT_EQ(hero->stage()->idleText(), QStringLiteral("ACAS\u0102"));
  EXPECT_EQ(runningPlayerFor(1006), nullptr);

  // With a movie hero the continue card shows it when it regains focus; the focused cover stays.
  frame::HomeLastActivityCosmicModel model;
  model.movieHero.emplace();
  model.movieHero->movie.emplace();
  model.movieHero->movie->streamId = 20003;
  model.movieHero->movie->name = "Movie 20003";
  model.movieHero->posterUrl = " http://posters.test/20003.jpg ";
  // A blank backdrop counts as missing, so the stage must show the poster, trimmed of its blanks.
  model.movieHero->backdropUrl = "  ";
  lastActivity.publishOutcome(model, nullptr);
  // No fake time passes between this focus and the card's, so the cover's details request is still
  // waiting for its debounce and must be cancelled. The cover remains the focused item even though
  // the stage shows movie 20003.
  hero->focusCover(movieCover(20001));
  view.onDockRefocus(HomeFocusLane::continueMovies);
  advance(2s);
  EXPECT_EQ(hero->mode(), CosmicHeroMode::coverBackdrop);
  EXPECT_EQ(hero->stage()->title(), QStringLiteral("Movie 20003"));
  EXPECT_EQ(hero->stage()->backdropUrl(), QStringLiteral("http://posters.test/20003.jpg"));
  EXPECT_TRUE(std::holds_alternative<home::CosmicMovieCover>(*hero->focusedItem()));
  EXPECT_EQ(vodInfoAsked(20001), 0);  // the movie's details were never asked

  // A cover focused right after the continue card owns the hero.
  previewLive(1007);
  view.onDockRefocus(HomeFocusLane::continueMovies);
  hero->focusCover(seriesCover(30002));
  // Long enough for anything the continue card left pending to take effect, which must not replace
  // the series.
  advance(2s);
  EXPECT_EQ(hero->stage()->title(), QStringLiteral("Series 30002"));
  EXPECT_EQ(hero->stage()->overview(), QStringLiteral("A generated series."));
  EXPECT_EQ(hero->stage()->backdropUrl(), QStringLiteral("http://backdrops.test/30002.jpg"));

  // A browse lane stops a running channel: the idle hero.
  previewLive(1008);
  view.onLaneFocused(HomeFocusLane::topMovies);
  advance(2s);
  EXPECT_EQ(hero->mode(), CosmicHeroMode::idle);
  EXPECT_EQ(runningPlayerFor(1008), nullptr);
  hero->attachView(nullptr);
}

TEST_F(CosmicHomeHeroTest, AHeroThatGoesMidWayLeavesNothingRunning) {
  // Gone during the debounce: the channel never starts.
  hero->focusCover(liveCover(1002));
  hero.reset();
  advance(2s);
  EXPECT_TRUE(players.opened.empty());

  // Gone while the movie's details are on their way: the answer finds no hero.
  makeHero();
  panel.setFault("/player_api.php", test_panel::PanelFault{.delay = 400ms, .times = 1},
                 "get_vod_info");
  hero->focusCover(movieCover(20004));
  advance(CosmicHomeHero::kVodDebounce);
  // Makes sure the request is under way, so the hero is destroyed between question and answer and
  // not during the debounce.
  ASSERT_TRUE(waitFor([&] { return vodInfoAsked(20004) == 1; }));
  hero.reset();
  // Outlasts the 400 ms delay in real time. There is nothing to compare afterwards: the step
  // passes if the answer arrives without touching the destroyed hero.
  spin(800);

  // Gone while its channel plays: the preview stops with it.
  makeHero();
  previewLive(1003);
  // Holds the player by shared pointer, so its state can still be read once the hero is gone.
  const auto player = runningPlayerFor(1003);
  hero.reset();
  advance(2s);
  EXPECT_TRUE(player->isDisposed());
}

TEST(CosmicHomeHeroValues, MovieTextsComeFromTheDetailsThenTheList) {
  data::VodStream movie;
  movie.name = "List Name";
  movie.streamIcon = " http://list/icon.jpg ";
  struct Case {
    const char* name;
    data::VodDetailInfo info;
    catalogue::ResolvedMetadata resolved;
    home::CosmicHeroMetadata expected;
  };
  // Each text takes its first non-blank source. The overview tries the resolved plot, the panel's
  // plot, then its description; the picture tries the panel's backdrops, its cover, then the
  // list's icon. In the first case "Translated" beats "Plot" and the second backdrop is used
  // because the first is empty.
  const Case cases[] = {
      {"everything from the details",
       {.name = "Panel Name",
        .description = "Description",
        .plot = "Plot",
        .genre = "Drama",
        .rating = "7.1",
        .movieImage = "http://panel/cover.jpg",
        .backdropPath = {"", " http://panel/backdrop.jpg"},
        .releaseDate = "2019-01-02"},
       {.plot = "Translated", .genre = "Dramă"},
       {"Panel Name", "Translated", "7.1", "2019-01-02", "Dram\u0103",
        "http://panel/backdrop.jpg"}},
      {"the list's name and picture, the description last",
       {.description = "Description", .movieImage = "  "},
       {},
       {"List Name", "Description", "", "", "", "http://list/icon.jpg"}},
      {"the panel's plot before its description, its cover before the list's",
       {.description = "Description",
        .plot = "Plot",
        .genre = "Action",
        .movieImage = "http://panel/cover.jpg"},
       {},
       {"List Name", "Plot", "", "", "Action", "http://panel/cover.jpg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CosmicHomeHero::movieMetadata(movie, c.info, c.resolved), c.expected);
  }
  // Text made only of blanks counts as empty, and the winner is returned trimmed. With no
  // candidate left, or none given, the result is an empty string.
  EXPECT_EQ(CosmicHomeHero::firstNonEmpty({" ", "\t", " b "}), "b");
  EXPECT_EQ(CosmicHomeHero::firstNonEmpty({" ", ""}), "");
  EXPECT_EQ(CosmicHomeHero::firstNonEmpty({}), "");
}

TEST(CosmicHomeHeroValues, TheLastActivityHeroesTexts) {
  frame::HomeHeroContinueModel series;
  series.kind = frame::HomeHeroKind::series;
  series.episode.emplace();
  series.episode->title = " Show S01E02 ";
  series.posterUrl = "http://poster";
  series.backdropUrl = " http://backdrop ";
  const auto metadata = CosmicHomeHero::activityMetadata(series);
  // The title is the display name the episode works out itself, while its full title, trimmed,
  // becomes the overview. With both pictures set, the backdrop wins over the poster.
  EXPECT_EQ(metadata.title, QString::fromStdString(series.episode->seriesDisplayName()));
  EXPECT_EQ(metadata.overview, QStringLiteral("Show S01E02"));
  EXPECT_EQ(metadata.backdropUrl, QStringLiteral("http://backdrop"));
  // Neither picture: none of its own, so the stage falls back to the focused cover's.
  series.posterUrl = " ";
  // One picture is blank and the other has no value at all; both must count as missing.
  series.backdropUrl.reset();
  EXPECT_TRUE(CosmicHomeHero::activityMetadata(series).backdropUrl.isEmpty());
}

}  // namespace
