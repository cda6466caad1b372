/*
 * Checks the programme bar shown over the player, and the route badge. Data reaches the bar
 * through the container: tests fill the guide, preference and route providers, call setChannel()
 * and read back texts, opacities and details. gather() is also called directly, to look at the
 * collected inputs without a bar. Two times are moved by hand, the ManualClock for the time of day
 * and ManualTimers for the bar's ticks, so a new time of day shows only once a tick fires.
 */
#include "live/player_epg_bar.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/catalogue/live_rules_fixture.h"
#include "app/frame/frame_test_fixture.h"
#include "data/records/app_preferences.h"
#include "frame/backend/iptv_backend_providers.h"
#include "frame/guide/epg_providers.h"
#include "frame/guide/live_epg_transparency_preview_notifier.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_notifier.h"
#include "frame/settings/app_preferences_provider.h"
#include "late_operator_route.h"
#include "live/route_indicator_badge.h"
#include "manual_timers.h"
#include "support/coro/blocking_wait.h"
#include "support/time/clock.h"

namespace tarvio::live {
namespace {

using catalogue::LiveQualityTier;
using catalogue::test::channel;
using data::LiveStream;
using frame::test::FrameFixture;
using support::blockingWait;
using namespace std::chrono_literals;

// The guide's notifier places now and next by the wall clock: the loopback panel's guide is
// put around it, and the bar's own clock is pinned inside the programme on air.
const std::int64_t kGuideNowSec = QDateTime::currentSecsSinceEpoch();

class PlayerEpgBarTest : public catalogue::test::LiveRulesTest {
 protected:
  void SetUp() override {
    LiveRulesTest::SetUp();
    container = fixture.makeContainer();
    // Preferences load asynchronously; waiting here keeps a test from starting before the stored
    // values are in.
    blockingWait(container->notifier(frame::appPreferencesProvider).loaded());
  }
  void TearDown() override {
    // The bar was given the raw container pointer, so it is destroyed before the container is
    // ended.
    bar.reset();
    EXPECT_TRUE(FrameFixture::endAndSettle(container));
    LiveRulesTest::TearDown();
  }

  // Replaces an earlier bar, so the returned reference is good until the next call or TearDown().
  PlayerEpgBar& makeBar() {
    bar = std::make_unique<PlayerEpgBar>(container.get(), clock, timers.timers());
    return *bar;
  }
  frame::LiveEpgTransparencyPreviewNotifier& preview() {
    return container->notifier(frame::liveEpgTransparencyPreviewProvider);
  }
  // Blocks until the change is done, so a gather() right after it sees the new value.
  void setAdaptive(bool on) {
    blockingWait(container->notifier(frame::appPreferencesProvider).setAdaptiveBackendEnabled(on));
  }

  FrameFixture fixture{{}, kGuideNowSec};
  std::unique_ptr<support::state::ProviderContainer> container;
  // Ten minutes past the guide's reference time. The guide counts in seconds and this clock in
  // milliseconds, hence the factor of 1000.
  support::ManualClock clock{(kGuideNowSec + 600) * 1000};
  test::ManualTimers timers;
  std::unique_ptr<PlayerEpgBar> bar;
};

TEST_F(PlayerEpgBarTest, DefaultsGiveBothBackdropsAndAPreviewMovesThemAtOnce) {
  PlayerEpgBar& b = makeBar();
  const LiveStream row = channel(1001, "Channel 1");
  data::EpgEntry now;
  now.title = "Jurnal";
  // Puts a programme on air for stream 1001 without a login or a guide load, so the details block
  // has something to describe.
  container->notifier(frame::channelEpgProvider).mergeMaps({{1001, now}}, {});
  b.setChannel(row, row);
  // The preferences hold transparency and the bar reports opacity, 1 - percent / 100: 75 gives
  // 0.25 and 70 gives 0.30.
  EXPECT_DOUBLE_EQ(b.backdropOpacity(), 0.25);
  EXPECT_DOUBLE_EQ(b.details().backdropOpacity, 0.30);
  int heard = 0;
  QObject::connect(&b, &PlayerEpgBar::changed, [&heard] { ++heard; });
  preview().begin(75, 70);
  preview().setBarPercent(0);
  EXPECT_DOUBLE_EQ(b.backdropOpacity(), 1.0);
  preview().setDetailsPercent(100);
  EXPECT_DOUBLE_EQ(b.details().backdropOpacity, 0.0);
  // Both setters have to announce their change; a lower bound leaves room for a signal from
  // begin() or from a setter that sends more than one.
  EXPECT_GE(heard, 2) << "every step of the preview redraws";
  preview().end();
  EXPECT_DOUBLE_EQ(b.backdropOpacity(), 0.25) << "back to the stored values";
  EXPECT_DOUBLE_EQ(b.details().backdropOpacity, 0.30);
}

TEST_F(PlayerEpgBarTest, StoredTransparencySurvivesAReopenedDatabase) {
  // 120 lies above the range and comes back as 100, while 40 is kept as it is.
  blockingWait(container->notifier(frame::appPreferencesProvider).setLiveEpgTransparency(40, 120));
  ASSERT_TRUE(FrameFixture::endAndSettle(container));
  // A new helper over the same directory holds nothing in memory from the old one, so the values
  // read below must come from disk. The container is rebuilt after the swap so that it works with
  // the new helper.
  fixture.database = std::make_shared<data::DatabaseHelper>(fixture.dir.path());
  container = fixture.makeContainer();
  blockingWait(container->notifier(frame::appPreferencesProvider).loaded());
  EXPECT_EQ(PlayerEpgBar::barTransparencyPercent(*container), 40);
  EXPECT_EQ(PlayerEpgBar::detailsTransparencyPercent(*container), 100) << "clamped when stored";
  const LiveStream row = channel(1001, "Channel 1");
  PlayerEpgBar& b = makeBar();
  b.setChannel(row, row);
  // 1 - 40 / 100 = 0.6, this time from the stored value and not from a preview.
  EXPECT_DOUBLE_EQ(b.backdropOpacity(), 0.6);
}

TEST_F(PlayerEpgBarTest, NowAndNextComeFromThePanelsGuide) {
  ASSERT_TRUE(blockingWait(container->notifier(frame::authProvider)
                               .loginFromResolvedCredentials(fixture.credentials())));
  const LiveStream row = channel(1001, "Channel 1", "ch1001.test");
  blockingWait(container->notifier(frame::channelEpgProvider).loadForStreams({row}));
  // The network answer lands after the cached one.
  EXPECT_TRUE(FrameFixture::waitFor(
      [this] { return container->read(frame::channelNextEpgProvider(1001)).has_value(); }));
  const auto now = container->read(frame::channelNowEpgProvider(1001));
  ASSERT_TRUE(now) << "the loopback panel's guide";
  // Sets the time 900 s into the programme. The 50% expected below makes it 1800 s long.
  clock.set((now->startTimestamp + 900) * 1000);
  PlayerEpgBar& b = makeBar();
  b.setChannel(row, row);
  b.setShown(true);
  EXPECT_EQ(b.nowTitle(), QString::fromStdString(now->title));
  EXPECT_TRUE(b.nowExtra().contains(QStringLiteral(" · Documentar"))) << b.nowExtra().toStdString();
  EXPECT_TRUE(b.nowExtra().contains(QStringLiteral("Ana Popescu")));
  EXPECT_NE(b.nextTitle(), QStringLiteral("—"));
  EXPECT_TRUE(b.showProgress());
  EXPECT_EQ(b.elapsedText(), QStringLiteral("50%"));
  EXPECT_EQ(b.remainingText(), QStringLiteral("50%"));
  EXPECT_TRUE(b.details().shown);
  EXPECT_TRUE(b.details().facts.contains(QStringLiteral("★ 8.1")));
  EXPECT_TRUE(b.details().facts.contains(QStringLiteral("Ioana Radu")));

  // The clock ticks every 30 s while shown, and the progress moves with it.
  const QString before = b.clock();
  // Moves the time of day alone: 900 + 360 = 1260 of 1800 s, which is the 70% expected after the
  // tick.
  clock.advance(6 * 60 * 1000);
  EXPECT_EQ(b.clock(), before) << "nothing before the tick";
  timers.advance(30s);
  EXPECT_NE(b.clock(), before);
  EXPECT_EQ(b.elapsedText(), QStringLiteral("70%"));
  b.setShown(false);
  EXPECT_EQ(timers.running(), 0u) << "a hidden bar's clock stands";
}

TEST_F(PlayerEpgBarTest, WithoutAGuideTheBlocksAreEmptyAndNoDetailsShow) {
  const LiveStream row = channel(1002, "Channel 2");
  PlayerEpgBar& b = makeBar();
  // Nothing was merged or loaded for stream 1002, so both titles fall back to a dash while the
  // extra line stays empty.
  b.setChannel(row, row);
  EXPECT_EQ(b.nowTitle(), QStringLiteral("—"));
  EXPECT_EQ(b.nextTitle(), QStringLiteral("—"));
  EXPECT_TRUE(b.nowExtra().isEmpty());
  EXPECT_FALSE(b.showProgress());
  EXPECT_FALSE(b.details().shown);
}

TEST_F(PlayerEpgBarTest, LongAndOddGuideTextsAndLogos) {
  data::EpgEntry now;
  now.title = "<b>Seara</b> <img src=x>";
  // 1 << 20 is 1,048,576 characters; the details and the extra line each cut the text to a limit
  // of their own.
  now.description = std::string(1 << 20, 'x');
  container->notifier(frame::channelEpgProvider).mergeMaps({{1003, now}}, {});
  LiveStream row = channel(1003, "Channel 3");
  row.streamIcon = "file:///etc/passwd";
  PlayerEpgBar& b = makeBar();
  b.setChannel(row, row);
  EXPECT_EQ(b.details().title, QString::fromStdString(now.title)) << "as text";
  EXPECT_LE(b.details().description.size(), PlayerNowProgramDetails::kDescriptionCut);
  // An exact size, one character more than kMetaCut, so this fails both when the text is left
  // whole and when it is cut too short.
  EXPECT_EQ(b.nowExtra().size(), PlayerFullscreenEpgBar::kMetaCut + 1);
  EXPECT_TRUE(b.logoUrl().isEmpty()) << "only http and https logos load";
  // The spaces around the address belong to the case: they are trimmed before the URL is used, and
  // the http scheme is accepted where the file one above gave an empty URL.
  row.streamIcon = " http://127.0.0.1:9/logo.png ";
  b.setChannel(row, row);
  EXPECT_EQ(b.logoUrl(), QStringLiteral("http://127.0.0.1:9/logo.png"));
  EXPECT_EQ(b.channelNumber(), QStringLiteral("1003"));
}

TEST_F(PlayerEpgBarTest, AFamilyVariantReportsItsTiersOutsideAFamilyTheBadgeTier) {
  // Listed as HD, FHD, SD, yet the expected tiers run from FHD down to SD, so their order does not
  // follow the input.
  const std::vector<LiveStream> family{channel(2, "Pro TV HD"), channel(1, "Pro TV FHD"),
                                       channel(3, "Pro TV SD")};
  // Makes the three rows known to the service as one family; the siblings' tiers expected from
  // gather() rest on this call.
  service.consolidateForDisplay(family);
  const LiveStream solo = channel(50, "Film Now HD");
  // row and playing can differ. In the first case row is the HD variant and playing the FHD one,
  // and the active tier and the channel id follow playing.
  struct Case {
    const char* name;
    LiveStream row;
    LiveStream playing;
    std::vector<LiveQualityTier> tiers;
    std::optional<LiveQualityTier> active;
    bool mode;
  };
  const std::vector<Case> cases{
      {"a variant of a family",
       family[0],
       family[1],
       {LiveQualityTier::fhd, LiveQualityTier::hd, LiveQualityTier::sd},
       LiveQualityTier::fhd,
       true},
      {"outside a family", solo, solo, service.qualityTiersForInfoBar(solo, solo),
       LiveQualityTier::hd, false},
  };
  // For the lone channel the expected tiers come from the service itself, so that case checks that
  // gather() passes them on unaltered.
  for (const auto& c : cases) {
    const auto in = PlayerEpgBar::gather(*container, c.row, c.playing, std::nullopt, std::nullopt);
    EXPECT_EQ(in.qualityTiers, c.tiers) << c.name;
    EXPECT_EQ(in.activeTier, c.active) << c.name;
    EXPECT_EQ(in.showQualityMode, c.mode) << c.name;
    EXPECT_EQ(in.channelId, c.playing.streamId) << c.name;
  }
}

TEST_F(PlayerEpgBarTest, TheRouteReachesTheBarOnlyWithAdaptiveSelection) {
  const LiveStream row = channel(1001, "Channel 1");
  // One snapshot serves both halves of the test, so the route missing in the second half comes
  // from the preference alone.
  container->notifier(frame::routeIndicatorProvider).show(612, 2);
  setAdaptive(true);
  auto in = PlayerEpgBar::gather(*container, row, row, std::nullopt, std::nullopt);
  EXPECT_EQ(in.routeNumber, 2) << "the snapshot's number first";
  EXPECT_EQ(in.routeLatencyMs, 612);
  // The tier chip keeps the first place even when a route is known.
  EXPECT_EQ(PlayerFullscreenEpgBar::statusChips(in)[0].kind, EpgBarChip::Kind::Tier);
  setAdaptive(false);
  in = PlayerEpgBar::gather(*container, row, row, std::nullopt, std::nullopt);
  EXPECT_EQ(in.routeNumber, std::nullopt) << "adaptive off: none even with a snapshot";
  EXPECT_EQ(in.routeLatencyMs, std::nullopt);
  EXPECT_FALSE(in.adaptiveRouting);
}

// The operator lists a second loopback backend that answers its player API 600 ms late; chosen
// by hand, it is the playing route: the bar's route chip names it as route 2 with its measured
// latency, in the amber of a slow route.
TEST_F(PlayerEpgBarTest, ALateOperatorRouteShowsItsChipInAmber) {
  frame::test::LateOperatorRoute late;
  ASSERT_TRUE(blockingWait(container->notifier(frame::authProvider)
                               .loginFromResolvedCredentials(fixture.credentials())));
  // Fatal, because all that follows rests on the late backend having become the playing route.
  ASSERT_TRUE(late.takeUp(*container, fixture.database));

  const LiveStream row = channel(1001, "Channel 1");
  const auto in = PlayerEpgBar::gather(*container, row, row, std::nullopt, std::nullopt);
  ASSERT_EQ(in.routeNumber, 2);
  ASSERT_TRUE(in.routeLatencyMs);
  // A lower bound, since the measured time is the delay plus whatever the machine adds; an exact
  // value would fail from run to run.
  EXPECT_GE(*in.routeLatencyMs, frame::test::LateOperatorRoute::kDelay.count())
      << "the route's own delay is measured";
  const auto chips = PlayerFullscreenEpgBar::statusChips(in);
  // Looks the chip up by its kind, so the test does not depend on its place among the others. The
  // assert after it guards the dereferences.
  const auto route = std::find_if(chips.begin(), chips.end(),
                                  [](const EpgBarChip& chip) { return chip.isRoute(); });
  ASSERT_NE(route, chips.end());
  EXPECT_EQ(route->label, QStringLiteral("2"));
  // Built from the value just measured, because no fixed text could match it.
  EXPECT_EQ(route->detail, QStringLiteral("%1ms").arg(*in.routeLatencyMs));
  const QColor amber =
      PlayerFullscreenEpgBar::latencyColor(PlayerFullscreenEpgBar::LatencyTone::Slow);
  EXPECT_EQ(route->textColor, amber);
  EXPECT_EQ(route->borderColor, amber);
}

TEST_F(PlayerEpgBarTest, TheBadgeHidesWhenTheIndicatorClears) {
  // A container of its own, with the hide delay set to 0 ms so the test need not sit through the
  // default one.
  std::unique_ptr<support::state::ProviderContainer> quick =
      std::make_unique<support::state::ProviderContainer>(
          fixture.overrides({frame::routeIndicatorHideDelayProvider.overrideWithValue(0ms)}));
  RouteIndicatorBadge badge(quick.get());
  quick->notifier(frame::routeIndicatorProvider).show(1500, 1);
  // Still shown although the delay is 0: show() does not hide the badge within the same call, and
  // the hide comes while waitFor() is waiting.
  EXPECT_TRUE(badge.shown());
  EXPECT_EQ(badge.latencyText(), QStringLiteral("1500 ms"));
  EXPECT_TRUE(FrameFixture::waitFor([&badge] { return !badge.shown(); }));
  // TearDown() ends only the member container, so this one has to be ended here.
  EXPECT_TRUE(FrameFixture::endAndSettle(quick));
}

}  // namespace
}  // namespace tarvio::live
