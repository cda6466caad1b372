/*
 * Runs the backend selector against loopback panels, a temporary database, a hand-driven clock and
 * the real playback gate. A configuration merges the saved row with the given backends and starts
 * a probe run; the run scores the endpoints, picks the active one and saves the outcome. Playback
 * holds back probe runs and ordinary switches until the gate is released, while a failover goes
 * through at once. Probe runs continue in the background, so the tests pump the Qt event loop
 * until the selector reports that it is idle. Many checks read the log text, which makes the
 * wording of those messages part of what is tested.
 */
#include "panel/backend/backend_selector_service.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "backend_test_util.h"
#include "playback/global_playback_gate.h"
#include "support/coro/blocking_wait.h"
#include "support/log_capture.h"

using namespace std::chrono_literals;
using namespace tarvio;
using namespace tarvio::panel;
using namespace tarvio::panel::test;
using playback::ActivePlayerKind;
using support::blockingWait;

namespace {

class BackendSelectorServiceTest : public ::testing::Test {
 protected:
  // The account row holds an empty password, so the real one reaches the selector only through
  // configureForAccount. The connection is how the selector hears that playback was claimed or
  // released.
  BackendSelectorServiceTest() {
    auto db = blockingWait(helper.database());
    db->execute(
        "INSERT INTO accounts (server_url, username, password) VALUES ('http://a.tv', ?, '')",
        kUser);
    account = db->lastInsertRowId();
    QObject::connect(&gate, &playback::GlobalPlaybackGate::changed, &selector,
                     &BackendSelectorService::syncPlaybackLockFromGate);
  }
  // A probe run still in flight works with the members of this fixture, so they may go only after
  // it has ended.
  ~BackendSelectorServiceTest() override {
    waitUntil([&] { return !selector.isProbing(); });
  }

  // Probe replies and timers arrive through the event loop, so a plain sleep would wait for
  // nothing. After 15 s the assertion fails, but it leaves only this function: the calling test
  // goes on with its next line.
  static void waitUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 15000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(done());
  }
  // Configures the account and waits for the "startup" probe run it starts.
  void configure(const std::string& serverUrl, std::vector<IptvBackendEndpoint> endpoints) {
    // The manual clock stands still by itself. Without the advance a second run could carry the
    // same time as the one before, and the wait below could not tell them apart. Call this only
    // while nothing plays: during playback the startup run is deferred and the wait would run into
    // its limit.
    const auto runsBefore = selector.lastProbeAt();
    clock.advance(1000);
    blockingWait(selector.configureForAccount(account, serverUrl, kPassword, std::move(endpoints),
                                              kUserAgent, kUser));
    waitUntil([&] { return !selector.isProbing() && selector.lastProbeAt() != runsBefore; });
  }
  std::optional<panel::IptvBackendStateRow> saved() {
    return blockingWait(stateDao.getForAccount(account));
  }
  // Plays the part of a choice stored in an earlier session, so it has to come before the
  // configuration that reads it.
  void saveRow(std::vector<IptvBackendEndpoint> endpoints, std::string active) {
    panel::IptvBackendStateRow row;
    row.accountId = account;
    row.endpoints = std::move(endpoints);
    row.activeBackendId = std::move(active);
    blockingWait(stateDao.upsert(row));
  }
  std::int64_t addAccount(const std::string& serverUrl) {
    auto db = blockingWait(helper.database());
    db->execute("INSERT INTO accounts (server_url, username, password) VALUES (?, ?, '')",
                serverUrl, kUser);
    return db->lastInsertRowId();
  }
  std::size_t apiRequests(const TestBackend& backend) {
    return backend.panel.requests("/player_api.php").size();
  }
  // Any kind other than none makes the selector's playback callback return true.
  void claim(ActivePlayerKind kind) {
    blockingWait(gate.claim(kind, QStringLiteral("ch"), std::nullopt));
  }

  QTemporaryDir dir;
  data::DatabaseHelper helper{dir.path()};
  support::ManualClock clock{1'700'000'000'000};
  std::int64_t account = 0;
  panel::IptvBackendStateDao stateDao{helper, clock};
  playback::GlobalPlaybackGate gate;
  std::shared_ptr<BackendProber> prober = std::make_shared<BackendProber>(
      std::make_unique<ScriptedResolver>(), BackendProbeLimits{300ms, 300ms, 1500ms}, clock);
  // Declared last and therefore destroyed first, while the gate its callback reads and the helper,
  // prober and clock it was given still exist.
  BackendSelectorService selector{
      [this] { return gate.activeKind() != ActivePlayerKind::none; }, helper, prober, {}, clock};
};

// On the scale of the scoring tests the 300 ms delay costs the primary about 0.40 × 37.5 = 15
// points, more than the 10 that stickiness forgives. It still becomes active, so a healthy primary
// goes before the ranking. The saved row names b2 so that there is a switch to log.
TEST_F(BackendSelectorServiceTest, AHealthyPrimaryIsPreferredOverAFasterBackend) {
  TestBackend primary, fast;
  primary.answerApi(test_panel::PanelFault::delayed(300ms));
  saveRow({IptvBackendEndpoint::primary(primary.host()), fast.endpoint("b2")}, "b2");
  tarvio::test::LogCapture log;
  configure(primary.host(), {fast.endpoint("b2")});

  EXPECT_EQ(selector.activeBackendId(), "primary");
  EXPECT_TRUE(
      log.text().contains(QString::fromStdString("BackendSwitch: BackendSwitch b2 → primary "
                                                 "reason=startup:reseller_preferred url=" +
                                                 primary.host())))
      << log.text().toStdString();
  ASSERT_EQ(selector.scores().size(), 2u);
  EXPECT_EQ(selector.scores()[0].endpoint.id, "b2");  // the faster one scores higher
  EXPECT_GT(selector.scores()[0].finalScore, selector.scores()[1].finalScore);
  EXPECT_EQ(selector.resolveServerUrl("http://ignored"), primary.host());
  EXPECT_EQ(selector.activeHealth()->endpoint.id, "primary");

  const auto row = saved();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->activeBackendId, "primary");
  EXPECT_EQ(row->scores, selector.scores());
  EXPECT_EQ(row->stability, (StabilityMap{{"primary", 100}, {"b2", 100}}));
  const auto stored = blockingWait(helper.database())->query("SELECT * FROM iptv_backend_state");
  // Goes through every text column of the stored row, so the password is noticed in whichever
  // column it might end up, including the encoded lists.
  for (const auto& value : stored.at(0).values()) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      EXPECT_EQ(text->find(kPassword), std::string::npos);
    }
  }
}

TEST_F(BackendSelectorServiceTest, NoProbeWhilePlayingAndAProbeOnceIdle) {
  TestBackend primary, other;
  configure(primary.host(), {other.endpoint("b2")});
  // Drops the requests of the startup run, so that the counts below belong to the skipped run and
  // the idle run alone.
  primary.panel.clearRequests();
  other.panel.clearRequests();

  claim(ActivePlayerKind::live);
  EXPECT_TRUE(selector.playbackLocked());
  tarvio::test::LogCapture log;
  blockingWait(selector.runProbeAndSelect("manual_refresh"));
  EXPECT_TRUE(log.text().contains(
      "BackendSelector: probe skipped (playback active) reason=manual_refresh"));
  EXPECT_EQ(apiRequests(primary) + apiRequests(other), 0u);
  EXPECT_FALSE(selector.isProbing());

  const auto before = selector.lastProbeAt();
  // Gives the idle run a time of its own; the wait below recognises the new run by it.
  clock.advance(1000);
  blockingWait(gate.release(ActivePlayerKind::live));
  EXPECT_FALSE(selector.playbackLocked());
  waitUntil([&] { return !selector.isProbing() && selector.lastProbeAt() != before; });
  EXPECT_TRUE(log.text().contains("BackendSelector: probe start reason=playback_idle count=2"));
  EXPECT_EQ(apiRequests(primary), 1u);
  EXPECT_EQ(apiRequests(other), 1u);
}

// A failover ignores the playback lock that holds back a manual choice, because the stream has
// already failed. The backend that is left drops from 100 to 40 in stability, and both the switch
// and the penalty are saved straight away.
TEST_F(BackendSelectorServiceTest, PlaybackFailoverSwitchesAtOnceAndLowersStability) {
  TestBackend primary, slower;
  slower.answerApi(test_panel::PanelFault::delayed(300ms));
  configure(primary.host(), {slower.endpoint("b2")});
  ASSERT_EQ(selector.activeBackendId(), "primary");

  claim(ActivePlayerKind::live);
  tarvio::test::LogCapture log;
  EXPECT_TRUE(blockingWait(selector.failoverOnPlaybackError("live_connect")));
  EXPECT_EQ(selector.activeBackendId(), "b2");
  EXPECT_EQ(selector.resolveServerUrl("x"), slower.host());
  EXPECT_TRUE(log.text().contains("BackendSwitch: failover primary → b2 reason=live_connect"));
  EXPECT_TRUE(log.text().contains("reason=playback_failover:live_connect"));
  EXPECT_EQ(saved()->activeBackendId, "b2");
  EXPECT_EQ(saved()->stability, (StabilityMap{{"primary", 40}, {"b2", 100}}));

  // The lowered stability counts from the next probe run on: the same scores lead back.
  EXPECT_TRUE(blockingWait(selector.failoverOnPlaybackError("live_connect")));
  EXPECT_EQ(selector.activeBackendId(), "primary");
  EXPECT_EQ(saved()->stability, (StabilityMap{{"primary", 40}, {"b2", 40}}));
  EXPECT_FALSE(log.text().contains(kPassword));

  // In manual mode the user's choice stands, so a playback error changes nothing.
  blockingWait(selector.setSelectionMode(data::BackendSelectionMode::manual));
  EXPECT_FALSE(blockingWait(selector.failoverOnPlaybackError("vod_connect")));
  EXPECT_EQ(selector.activeBackendId(), "primary");
}

// Covers the edges of the target search: a list with the primary alone, a list where the other
// entry shares the active id, and a candidate without a score.
TEST_F(BackendSelectorServiceTest, FailoverNeedsAnotherBackend) {
  TestBackend primary;
  configure(primary.host(), {});
  ASSERT_EQ(selector.endpoints().size(), 1u);
  EXPECT_FALSE(blockingWait(selector.failoverOnPlaybackError("live_connect")));

  // Two entries that both carry the active id: no target, no penalty.
  blockingWait(stateDao.deleteForAccount(account));
  const std::string closed =
      "http://127.0.0.1:" + std::to_string(test_panel::TestPanel::unusedPort());
  // The given entry reuses the id "primary" on a port where nothing listens. The list then has two
  // entries but only one id, and a switch by id would lead nowhere.
  configure(primary.host(), {{"primary", closed, std::nullopt, 0}});
  ASSERT_EQ(selector.endpoints().size(), 2u);
  const auto stability = selector.stability();
  EXPECT_FALSE(blockingWait(selector.failoverOnPlaybackError("live_connect")));
  EXPECT_EQ(selector.stability(), stability);
  EXPECT_EQ(saved()->stability, stability);

  // A backend that was never probed is still a candidate.
  TestBackend third;
  saveRow({IptvBackendEndpoint::primary(primary.host()), third.endpoint("b3")}, "primary");
  // Claimed before configuring, so the startup run is deferred and no scores exist. The configure
  // helper is not used here because it waits for that run.
  claim(ActivePlayerKind::live);
  tarvio::test::LogCapture log;
  blockingWait(selector.configureForAccount(account, primary.host(), kPassword,
                                            {third.endpoint("b3")}, kUserAgent, kUser));
  EXPECT_TRUE(
      log.text().contains("BackendSelector: probe deferred (playback active) reason=startup"));
  EXPECT_TRUE(selector.scores().empty());
  EXPECT_TRUE(blockingWait(selector.failoverOnPlaybackError("live_connect")));
  EXPECT_EQ(selector.activeBackendId(), "b3");
  EXPECT_EQ(apiRequests(third), 0u);
}

// The primary times out in both cases, which leaves the choice to the ranking. With equal delays
// b3 stays whichever of the two happens to be faster. A delay of 600 ms costs about 0.40 × 75 = 30
// points, well beyond the 10 of stickiness.
TEST_F(BackendSelectorServiceTest, AutomaticChoiceFollowsTheRankingWithStickiness) {
  struct Case {
    const char* name;
    std::chrono::milliseconds b3Delay;
    std::string active;
  };
  const Case cases[] = {
      {"the current backend within 10 points stays", 0ms, "b3"},
      {"a clearly better backend displaces it", 600ms, "b2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestBackend b2, b3;
    if (c.b3Delay > 0ms) b3.answerApi(test_panel::PanelFault::delayed(c.b3Delay));
    const std::string timedOutPrimary = "http://slow.test";
    auto resolver = std::make_unique<ScriptedResolver>();
    // The name look-up takes 2 s against a limit of 300 ms, so the primary ends as a time-out
    // without any server behind it.
    resolver->script("slow.test", {.delay = 2s});
    auto slowPrimaryProber = std::make_shared<BackendProber>(
        std::move(resolver), BackendProbeLimits{300ms, 300ms, 1500ms}, clock);
    BackendSelectorService service{[this] { return gate.activeKind() != ActivePlayerKind::none; },
                                   helper,
                                   slowPrimaryProber,
                                   {},
                                   clock};
    // Makes b3 the current backend before the run; stickiness would have nothing to hold on to
    // otherwise.
    saveRow({IptvBackendEndpoint::primary(timedOutPrimary), b2.endpoint("b2"), b3.endpoint("b3")},
            "b3");
    blockingWait(service.configureForAccount(account, timedOutPrimary, kPassword,
                                             {b3.endpoint("b3"), b2.endpoint("b2")}, kUserAgent,
                                             kUser));
    // The service is new in each round, so any probe time at all means its first run. Waiting for
    // idle also matters because the service is destroyed at the end of the round.
    waitUntil([&] { return !service.isProbing() && service.lastProbeAt().has_value(); });
    EXPECT_EQ(service.activeBackendId(), c.active);
    EXPECT_TRUE(service.scores().back().health->timedOut);  // the primary ranks last
  }
}

// Choosing a backend by hand also turns the selection mode to manual, and both are saved with the
// id.
TEST_F(BackendSelectorServiceTest, ManualChoices) {
  TestBackend primary, b2;
  configure(primary.host(), {b2.endpoint("b2")});

  blockingWait(selector.setManualBackend("b2"));
  EXPECT_EQ(selector.activeBackendId(), "b2");
  EXPECT_EQ(saved()->selectionMode, data::BackendSelectionMode::manual);
  EXPECT_EQ(saved()->manualBackendId, "b2");

  // During playback the choice is kept but the switch waits.
  claim(ActivePlayerKind::vod);
  tarvio::test::LogCapture log;
  blockingWait(selector.setManualBackend("primary"));
  EXPECT_EQ(selector.activeBackendId(), "b2");
  EXPECT_EQ(selector.manualBackendId(), "primary");
  EXPECT_TRUE(log.text().contains(
      "BackendSwitch: switch to primary blocked (playback active) reason=manual"));
  EXPECT_EQ(saved()->manualBackendId, "primary");
  // The release lets the waiting choice take effect; no second call to setManualBackend is needed.
  blockingWait(gate.release(ActivePlayerKind::vod));
  waitUntil([&] { return !selector.isProbing() && selector.activeBackendId() == "primary"; });

  // An id that is not listed: chosen automatically rather than shown while another plays.
  blockingWait(selector.setManualBackend("gone"));
  EXPECT_TRUE(log.text().contains("manual backend gone not among the endpoints"));
  EXPECT_EQ(selector.activeBackendId(), "primary");
  EXPECT_EQ(selector.activeHostLabel(), "Primary");
}

TEST_F(BackendSelectorServiceTest, TheSavedOrderWinsOverListedBackendsOnlyAndSignOutClearsIt) {
  TestBackend primary, dropped, given, second, added;
  // A backend saved earlier but no longer given never receives the credentials; one new to the
  // given list joins behind the saved ones.
  saveRow({second.endpoint("g2"), dropped.endpoint("s1"), given.endpoint("g1")}, "s1");
  configure(primary.host(), {given.endpoint("g1"), second.endpoint("g2"), added.endpoint("g3")});
  std::vector<std::string> ids;
  for (const auto& e : selector.endpoints()) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"primary", "g2", "g1", "g3"}));
  // No request at all means that no credentials were sent either, as they travel with the API
  // call.
  EXPECT_EQ(apiRequests(dropped), 0u);
  EXPECT_NE(selector.activeBackendId(), "s1");

  int changes = 0;
  QObject::connect(&selector, &BackendSelectorService::changed, [&] { ++changes; });
  // Clearing removes the saved row and the list, yet announces it only once.
  blockingWait(selector.clearForAccount(account));
  EXPECT_FALSE(saved());
  EXPECT_TRUE(selector.endpoints().empty());
  EXPECT_FALSE(selector.activeBackendId());
  EXPECT_EQ(changes, 1);
  // With the list empty, an enabled selector still answers with the configured server; only
  // switching it off passes the caller's own address through.
  EXPECT_EQ(selector.resolveServerUrl("http://own.tv"), primary.host());  // still on: the server
  selector.setEnabled(false);
  EXPECT_EQ(selector.resolveServerUrl("http://own.tv"), "http://own.tv");
  EXPECT_FALSE(blockingWait(selector.failoverOnPlaybackError("live_connect")));
}

// The first primary answers after 800 ms, so its run is still going when the second account is
// configured. The late result must not overwrite the scores, the active backend or the saved row
// of the new account.
TEST_F(BackendSelectorServiceTest, AProbeRunThatOutlivesAReconfigurationDropsItsResult) {
  TestBackend slowPrimary, oldBackend, newPrimary, newBackend;
  slowPrimary.answerApi(test_panel::PanelFault::delayed(800ms));
  tarvio::test::LogCapture log;
  blockingWait(selector.configureForAccount(account, slowPrimary.host(), kPassword,
                                            {oldBackend.endpoint("b2")}, kUserAgent, kUser));
  ASSERT_TRUE(selector.isProbing());
  const std::int64_t other = addAccount(newPrimary.host());
  blockingWait(selector.configureForAccount(other, newPrimary.host(), kPassword,
                                            {newBackend.endpoint("b3")}, kUserAgent, kUser));
  // Idle alone would not show that the second run took place, so the request to its backend is
  // awaited too.
  waitUntil([&] { return !selector.isProbing() && apiRequests(newBackend) == 1; });

  EXPECT_TRUE(log.text().contains("probe result dropped (configuration changed) reason=startup"));
  std::vector<std::string> urls;
  for (const auto& score : selector.scores()) urls.push_back(score.endpoint.baseUrl());
  // The order of the scores depends on measured times; sorting both lists compares only which
  // servers were scored.
  std::sort(urls.begin(), urls.end());
  std::vector<std::string> listed{newPrimary.host(), newBackend.host()};
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(urls, listed);
  ASSERT_TRUE(selector.activeEndpoint());
  // Both accounts call their primary "primary", so only the address shows which one is active.
  EXPECT_EQ(selector.activeEndpoint()->baseUrl(), newPrimary.host());
  EXPECT_FALSE(saved());  // the first account's run stored nothing
  const auto row = blockingWait(stateDao.getForAccount(other));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->activeBackendId, "primary");
  EXPECT_EQ(row->scores, selector.scores());
}

// An active id can come from a saved row or from the account configured before; in both cases an
// id that the new list does not hold gives way to the primary.
TEST_F(BackendSelectorServiceTest, TheActiveIdIsAlwaysAListedEndpoint) {
  TestBackend primary, b2, b3;
  claim(ActivePlayerKind::live);  // no probe run: only the configuration decides
  saveRow({IptvBackendEndpoint::primary(primary.host()), b2.endpoint("b2")}, "gone");
  blockingWait(selector.configureForAccount(account, primary.host(), kPassword, {b2.endpoint("b2")},
                                            kUserAgent, kUser));
  EXPECT_EQ(selector.activeBackendId(), "primary");

  // Still locked here, so the choice waits; the release below makes b2 active and sets up the
  // second half.
  blockingWait(selector.setManualBackend("b2"));
  blockingWait(gate.release(ActivePlayerKind::live));
  waitUntil([&] { return !selector.isProbing() && selector.activeBackendId() == "b2"; });
  claim(ActivePlayerKind::live);
  // Another account without a saved row does not inherit b2, which its list does not hold.
  const std::int64_t other = addAccount(b3.host());
  blockingWait(selector.configureForAccount(other, b3.host(), kPassword, {}, kUserAgent, kUser));
  EXPECT_EQ(selector.activeBackendId(), "primary");
  EXPECT_EQ(selector.resolveServerUrl("x"), b3.host());
}

}  // namespace
