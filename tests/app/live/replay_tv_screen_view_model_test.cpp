/*
 * Tests the replay screen's view model without any QML, against a loopback panel whose answers can
 * be turned into faults. boot() builds the container, signs in if asked, sets the route and only
 * then makes the screen; load() runs the screen's load to its end, so a test can check the result
 * on the next line. The first tests cover the list, its filter and the texts for empty and failed
 * loads. The later ones follow a channel into the timeline sheet and the player, and watch the
 * preview start, stop and end with the screen.
 */
#include "live/replay_tv_screen_view_model.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDateTime>

#include "app/catalogue/live_rules_fixture.h"
#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/live_providers.h"
#include "frame/guide/epg_providers.h"
#include "frame/parental/parental_providers.h"
#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/startup/startup_providers.h"
#include "live/player_epg_timeline_sheet.h"
#include "playback/controllers/channel_preview_controller.h"
#include "support/coro/blocking_wait.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "test_panel.h"

namespace tarvio::live {
namespace {

using frame::test::FrameFixture;
using support::blockingWait;
using support::state::ProviderContainer;

// The guide's "now": the panel's second programme of each channel is on air.
const std::int64_t kNow = QDateTime::currentSecsSinceEpoch() / 1800 * 1800 + 600;

// The screen on the loopback panel: the default catalogue lists every other channel with an
// archive of 3 days, and a guide with past programmes.
class ReplayTvScreenViewModelTest : public catalogue::test::LiveRulesTest {
 protected:
  void TearDown() override {
    // The screen was made on the container and is dropped first; then the container settles while
    // the fixture that serves it still stands.
    screen.reset();
    // Null if a test ended before boot() had made the container.
    if (container) {
      EXPECT_TRUE(FrameFixture::endAndSettle(container));
    }
    fixture.reset();
    LiveRulesTest::TearDown();
  }

  void boot(bool signIn = true, test_panel::CatalogueSize size = {}) {
    // kNow is the last half hour plus ten minutes: a run at 10:47 gets 10:40. The panel's guide
    // and the screen's clock share this value, so the programme on air does not depend on when the
    // test runs.
    fixture = std::make_unique<FrameFixture>(size, kNow);
    // A pause of zero replaces the provider's own value, so that the tests do not spend time on
    // it.
    container = fixture->catalogueContainer(
        {frame::channelEpgSlowPauseProvider.overrideWithValue(std::chrono::milliseconds(0))});
    auto& c = *container;
    if (signIn) {
      ASSERT_TRUE(
          fixture->signInAndSettle(c, fixture->credentials(), frame::liveCategoriesProvider));
    }
    c.notifier(frame::contentCacheReadyProvider).set(true);
    // The first location of a session is home; the screen's pushes come after it.
    auto router = c.read(frame::appRouterProvider);
    router->go("/replay");
    router->go("/replay");
    // The screen gets the fixed kNow instead of the wall clock; with the real time it could pass a
    // programme's end during a run.
    screen = std::make_unique<ReplayTvScreenViewModel>(c, [] { return kNow; });
  }

  // Blocks until the coroutine has finished, so the expectations after it need no waiting of their
  // own.
  void load(bool force = false) { blockingWait(screen->load(force)); }

  std::unique_ptr<FrameFixture> fixture;
  std::unique_ptr<ProviderContainer> container;
  std::unique_ptr<ReplayTvScreenViewModel> screen;
};

TEST_F(ReplayTvScreenViewModelTest, ListsTheArchiveChannelsAndFiltersThemOnEveryChange) {
  boot();
  load();
  ASSERT_EQ(screen->shown().size(), 6u);
  for (const auto& s : screen->shown()) EXPECT_TRUE(s.tvArchive) << s.name;
  EXPECT_FALSE(screen->loading());
  EXPECT_EQ(screen->countText(), QStringLiteral("6 canale"));
  EXPECT_TRUE(screen->bodyText().isEmpty());

  // The cases run in order on one screen. Blanks count as no query, and the last case clears a
  // query without matches, so the list has to come back from 0 rows to 6.
  const struct {
    const char* query;
    std::size_t rows;
    const char* body;
  } cases[] = {
      {"   ", 6, ""},
      {"Channel 3", 1, ""},
      {"nimic de găsit", 0, "Niciun rezultat"},
      {"", 6, ""},
  };
  for (const auto& c : cases) {
    screen->searchController()->setText(QString::fromUtf8(c.query));
    EXPECT_EQ(screen->shown().size(), c.rows) << c.query;
    EXPECT_EQ(screen->bodyText(), QString::fromUtf8(c.body)) << c.query;
    // The count text is empty exactly when no row is shown; the body text takes its place.
    EXPECT_EQ(screen->countText().isEmpty(), c.rows == 0) << c.query;
  }
}

TEST_F(ReplayTvScreenViewModelTest, AnEmptyFirstAnswerAsksOnceMoreForcedThenShowsNoArchive) {
  boot();
  // Forgets what signing in has already asked, so that the count below covers the load alone.
  fixture->panel.clearRequests();
  // A valid, empty list, not a failure: this is the answer that the screen doubts once and then
  // accepts.
  fixture->panel.setFault("/player_api.php",
                          test_panel::PanelFault::answer("application/json", "[]"),
                          "get_live_streams");
  load();
  EXPECT_EQ(fixture->asked("get_live_streams"), 2) << "the first load and one forced load";
  EXPECT_TRUE(screen->shown().empty());
  EXPECT_EQ(screen->bodyText(), QStringLiteral("Niciun canal cu arhivă"));
  EXPECT_TRUE(screen->countText().isEmpty());
}

TEST_F(ReplayTvScreenViewModelTest, AFailingForcedLoadShowsTheCachedChannelsWithoutAnError) {
  boot();
  load();
  ASSERT_EQ(screen->shown().size(), 6u);
  // Set only after a good load, so there are channels to fall back on when the forced one fails.
  fixture->panel.setFault("/player_api.php", test_panel::PanelFault::withStatus(500),
                          "get_live_streams");
  load(true);
  EXPECT_EQ(screen->shown().size(), 6u);
  EXPECT_TRUE(screen->bodyText().isEmpty());
}

TEST_F(ReplayTvScreenViewModelTest, APanelFailingEveryListShowsTheErrorNotAnEmptyArchive) {
  boot();
  // The same fault as in the test above, but before any load of the screen, so no earlier list can
  // hide the error.
  fixture->panel.setFault("/player_api.php", test_panel::PanelFault::withStatus(500),
                          "get_live_streams");
  load();
  EXPECT_FALSE(screen->loading());
  EXPECT_TRUE(screen->shown().empty());
  EXPECT_FALSE(screen->bodyText().isEmpty());
  // The wording of the error is left open; it only has to be there and differ from the text for an
  // empty archive.
  EXPECT_NE(screen->bodyText(), QStringLiteral("Niciun canal cu arhivă"));
}

TEST_F(ReplayTvScreenViewModelTest, WithoutAnAccountLoadingEndsOnTheEmptyState) {
  boot(false);
  load();
  EXPECT_FALSE(screen->loading());
  EXPECT_EQ(screen->bodyText(), QStringLiteral("Niciun canal cu arhivă"));
}

TEST_F(ReplayTvScreenViewModelTest, APastProgrammeStartsThePlayerOnTheArchiveWithTheShownList) {
  boot();
  load();
  // A copy, since the filter below changes the shown list while the row is still needed.
  const data::LiveStream row = screen->shown()[1];
  // Filtered away meanwhile: the player starts at the shown list's first row.
  for (const bool filtered : {false, true}) {
    SCOPED_TRACE(filtered);
    // The row is not among the matches, so its place in the shown list is gone while its archive
    // can still be opened.
    if (filtered) screen->searchController()->setText(QStringLiteral("Channel 1"));
    blockingWait(screen->openReplayArchive(row));
    auto* sheet = qobject_cast<PlayerEpgTimelineSheet*>(screen->sheetHost()->topContent());
    ASSERT_NE(sheet, nullptr);
    // The rows' replay state is read next, so the guide must have arrived first.
    ASSERT_TRUE(FrameFixture::waitFor([&] { return !sheet->refreshing() && !sheet->loading(); }));
    int past = -1;
    // Stops at the first replayable row from the top of the timeline.
    for (int i = 0; i < static_cast<int>(sheet->timeline().size()) && past < 0; ++i) {
      if (sheet->canReplay(i)) past = i;
    }
    ASSERT_GE(past, 0) << "the panel's guide has ended programmes";
    // Copied before the press, which closes the sheet that holds the timeline.
    const std::string chosen = sheet->timeline()[static_cast<std::size_t>(past)].title;
    sheet->press(past);
    FrameFixture::spin(50);
    EXPECT_FALSE(screen->sheetHost()->hasSheet()) << "the timeline closed by its handle";
    const auto session = container->read(frame::playbackSessionProvider);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->listTitle, std::optional<std::string>("Replay TV"));
    // The row was shown()[1], so the unfiltered round starts at 1; with the row filtered away the
    // index falls back to 0, while the catch-up channel below is still the row's own.
    EXPECT_EQ(session->index, filtered ? 0 : 1);
    EXPECT_EQ(session->streams.size(), screen->shown().size());
    ASSERT_TRUE(session->catchup);
    EXPECT_EQ(session->catchup->channel.streamId, row.streamId);
    EXPECT_TRUE(session->catchup->channel.tvArchive);
    EXPECT_EQ(session->catchup->programme.title, chosen);
    auto router = container->read(frame::appRouterProvider);
    EXPECT_EQ(router->location(), "/player");
    // Puts the route back, so that the second round starts from the same place and its move to the
    // player is a real one.
    router->go("/replay");
  }
}

// The focused row previews its channel once the first load has ended; a locked row (restricted,
// with the parental settings unread or on) never previews and ends the running preview; leaving
// the rows and opening a row's archive end it too.
TEST_F(ReplayTvScreenViewModelTest, TheFocusedRowPreviewsItsChannelButNeverALockedOne) {
  boot(true, test_panel::CatalogueSize{.adultChannels = 2, .adultArchive = true});
  // Parental control on, adult rows listed behind the PIN.
  auto& parental = container->notifier(frame::parentalConfigProvider);
  blockingWait(parental.load());
  blockingWait(parental.setPin("4321"));
  blockingWait(parental.setEnabled(true));
  blockingWait(parental.updateSettings({.adultMode = data::AdultContentMode::pin}));
  EXPECT_FALSE(screen->previewController());
  load();
  // The test holds the controller itself, so it can go on reading it whatever the screen does.
  const auto preview = screen->previewController();
  ASSERT_TRUE(preview) << "made by the first load";
  // Collects the channel of every notification that finds a preview set; one channel may appear
  // several times, so the checks search the list and do not compare it whole.
  std::vector<std::int64_t> started;
  const auto listener = preview->addListener([&] {
    if (preview->previewStream()) started.push_back(preview->previewStream()->streamId);
  });
  // A shared_ptr runs its deleter even for a null pointer, so the listener is removed also when an
  // ASSERT leaves early. Declared after the list and the controller, it is destroyed before them.
  const std::shared_ptr<void> unlisten(nullptr, [&](void*) { preview->removeListener(listener); });
  const auto& shown = screen->shown();
  int locked = -1;
  for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
    if (shown[static_cast<std::size_t>(i)].isAdult) locked = i;
  }
  // Rows 0 and 1 serve as open channels below, so the locked row must be neither of them.
  ASSERT_GE(locked, 2) << "an adult channel with an archive is listed";
  const auto startedWith = [&](std::int64_t id) {
    return FrameFixture::waitFor(
        [&] { return std::find(started.begin(), started.end(), id) != started.end(); });
  };

  screen->rowFocused(0);
  ASSERT_TRUE(startedWith(shown[0].streamId));
  screen->rowFocused(locked);
  ASSERT_TRUE(FrameFixture::waitFor([&] { return !preview->previewStream(); }));
  // Shows that nothing starts late: a delayed start of the locked channel has 1.2 seconds to
  // appear before the count is checked.
  FrameFixture::spin(1200);
  EXPECT_EQ(
      std::count(started.begin(), started.end(), shown[static_cast<std::size_t>(locked)].streamId),
      0);
  EXPECT_FALSE(preview->previewStream());

  screen->rowFocused(1);
  ASSERT_TRUE(startedWith(shown[1].streamId));
  screen->rowsLeft();
  ASSERT_TRUE(FrameFixture::waitFor([&] { return !preview->previewStream(); }));

  // Channel 0 is already in the list from the first step; without clearing, the next wait would
  // succeed at once.
  started.clear();
  screen->rowFocused(0);
  ASSERT_TRUE(startedWith(shown[0].streamId));
  blockingWait(screen->openReplayArchive(shown[0]));
  EXPECT_TRUE(screen->sheetHost()->hasSheet());
  EXPECT_FALSE(preview->previewStream()) << "the archive's guide opens over no preview";
}

// The screen's end ends its preview's waits: no step of the preview (here a start scheduled a
// minute ahead) outlives the screen, holding the preview, until the program's exit.
TEST_F(ReplayTvScreenViewModelTest, TheScreensEndEndsThePreviewsWaitingSteps) {
  boot();
  load();
  ASSERT_FALSE(screen->shown().empty());
  // Weak, so that the test does not itself keep alive the controller whose end it waits for.
  const std::weak_ptr<playback::ChannelPreviewController> preview = screen->previewController();
  ASSERT_FALSE(preview.expired());
  // The locked pointer is a temporary and is gone after this statement, so only the screen and the
  // preview's own steps can hold the controller.
  preview.lock()->schedulePreview(screen->shown()[0], std::chrono::minutes(1));
  screen.reset();
  // Five seconds are far less than the scheduled minute, so the controller cannot have gone by the
  // start simply falling due.
  EXPECT_TRUE(FrameFixture::waitFor([&] { return preview.expired(); }, 5000))
      << "a step of the preview still waits";
}

}  // namespace
}  // namespace tarvio::live
