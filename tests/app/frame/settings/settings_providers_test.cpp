/*
 * Exercises the notifiers for TV experience, guide, user agent and sort settings, comparing their
 * state with what is stored and with the sync marks they set. TV settings belong to the signed-in
 * account: signing in or out swaps them, and since that may land after the call has returned,
 * tvShows() waits for it before a test goes on. The other notifiers are waited for through load().
 * Failed saves are provoked by dropping the table underneath the notifier.
 */
#include "frame/settings/settings_providers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "app/frame/sync_mark_recorder.h"
#include "guide_panel.h"
#include "xmltv_fixture.h"

using namespace tarvio;
using namespace tarvio::frame;
using data::TvExperienceSettings;
using frame::test::FrameFixture;
using support::blockingWait;

namespace {

using MarkRecorder = frame::test::SyncMarkRecorder;

class SettingsProvidersTest : public ::testing::Test, public FrameFixture {
 protected:
  SettingsProvidersTest() {
    // A second account on the same panel, so a test can switch between two account ids without a
    // second server.
    panel.addAccount({.username = "second", .password = "pw2"});
    container = makeContainer();
  }
  bool signIn(const std::string& user, const std::string& password) {
    LoginCredentials c{panel.baseUrl(), user, password, std::nullopt, {}};
    return blockingWait(container->notifier(authProvider).loginFromResolvedCredentials(c));
  }
  // Needs a signed-in state, since the session is dereferenced directly.
  std::int64_t accountId() { return container->read(authProvider).session->account.id; }
  TvSettingsNotifier& tv() { return container->notifier(tvSettingsProvider); }
  // Waits until the load has ended and the settings match. Both are needed: while another account
  // is loading, the settings still held could equal the expected ones by chance.
  bool tvShows(const TvExperienceSettings& s) {
    return waitFor([&] {
      const auto state = container->read(tvSettingsProvider);
      return !state.isLoading && state.settings == s;
    });
  }
  // Reads by account id and not through the notifier, so the row of an account that is signed out
  // can be checked as well.
  TvExperienceSettings stored(std::int64_t account) {
    return blockingWait(data::TvSettingsDao(*database).getSettings(account));
  }

  MarkRecorder recorder;
  std::unique_ptr<support::state::ProviderContainer> container;
};

TEST_F(SettingsProvidersTest, TvSettingsFollowTheSignedInAccount) {
  // The two accounts change different fields, so settings shown for the wrong account cannot
  // compare equal.
  auto first = TvExperienceSettings{}.copyWith({.bufferProfile = data::BufferProfile::lowLatency});
  auto second = TvExperienceSettings{}.copyWith({.cosmicHeroIdleDockEnabled = false});
  EXPECT_TRUE(tvShows(TvExperienceSettings{}));

  ASSERT_TRUE(signIn(panel::test::kUser, panel::test::kPassword));
  const auto firstId = accountId();
  ASSERT_TRUE(tvShows(TvExperienceSettings{}));
  blockingWait(tv().update(first));
  // update() also passes the buffer profile on to the playback singleton, outside the container.
  EXPECT_EQ(playback::PlaybackBufferNative::instance().pendingProfile(),
            data::BufferProfile::lowLatency);

  blockingWait(container->notifier(authProvider).logout());
  // Signing out brings the defaults back. The checks below pin two of them, the dock switched on
  // and its value 10; `second` turns the switch off, so it really differs from the defaults.
  const TvExperienceSettings defaults{};
  ASSERT_TRUE(tvShows(defaults));
  EXPECT_TRUE(defaults.cosmicHeroIdleDockEnabled);
  EXPECT_EQ(defaults.cosmicHeroIdleDockSec, 10);

  ASSERT_TRUE(signIn("second", "pw2"));
  const auto secondId = accountId();
  ASSERT_NE(firstId, secondId);
  // The new account starts from defaults and not from the lowLatency the first one saved. The wait
  // also keeps the update from running into the load.
  ASSERT_TRUE(tvShows(TvExperienceSettings{}));
  blockingWait(tv().update(second));

  blockingWait(container->notifier(authProvider).logout());
  ASSERT_TRUE(signIn(panel::test::kUser, panel::test::kPassword));
  EXPECT_TRUE(tvShows(first));
  blockingWait(container->notifier(authProvider).logout());
  ASSERT_TRUE(signIn("second", "pw2"));
  EXPECT_TRUE(tvShows(second));
  // Two updates give two marks; the sign-ins, sign-outs and reloads in between set none.
  EXPECT_EQ(recorder.marks,
            (std::vector<std::string>{"tv_experience_settings", "tv_experience_settings"}));

  // Signed out, a change lives only in memory.
  blockingWait(container->notifier(authProvider).logout());
  ASSERT_TRUE(tvShows(TvExperienceSettings{}));
  recorder.marks.clear();
  auto loose = TvExperienceSettings{}.copyWith({.playbackSpeed = 1.5});
  blockingWait(tv().update(loose));
  EXPECT_EQ(container->read(tvSettingsProvider).settings, loose);
  EXPECT_EQ(stored(firstId), first);
  EXPECT_EQ(stored(secondId), second);
  EXPECT_TRUE(recorder.marks.empty());
}

TEST_F(SettingsProvidersTest, AFailedTvSettingsSaveRestoresStateAndProfile) {
  ASSERT_TRUE(signIn(panel::test::kUser, panel::test::kPassword));
  auto kept = TvExperienceSettings{}.copyWith({.bufferProfile = data::BufferProfile::balanced});
  ASSERT_TRUE(tvShows(TvExperienceSettings{}));
  blockingWait(tv().update(kept));
  recorder.marks.clear();
  // Dropped only now, because the load and the save of `kept` need the table. The next save then
  // fails in the database.
  blockingWait(database->database())->exec("DROP TABLE tv_experience_settings");

  auto lost = kept.copyWith({.bufferProfile = data::BufferProfile::largeBuffer});
  EXPECT_ANY_THROW(blockingWait(tv().update(lost)));
  EXPECT_EQ(container->read(tvSettingsProvider).settings, kept);
  // The profile has to be taken back together with the state; otherwise playback would go on with
  // largeBuffer while the settings show balanced.
  EXPECT_EQ(playback::PlaybackBufferNative::instance().pendingProfile(),
            data::BufferProfile::balanced);
  EXPECT_TRUE(recorder.marks.empty());
}

TEST(TvSettingsNotifier, ThePreferHlsFlagOfTheStreamPreference) {
  struct Case {
    data::StreamPreference preference;
    bool ownSwitch;
    bool preferHls;
  };
  // An explicit stream preference wins over the switch: preferHls gives true with the switch off,
  // preferTs gives false with it on. With automatic, the switch decides.
  for (const auto& c : std::vector<Case>{{data::StreamPreference::preferHls, false, true},
                                         {data::StreamPreference::preferTs, true, false},
                                         {data::StreamPreference::automatic, false, false},
                                         {data::StreamPreference::automatic, true, true}}) {
    EXPECT_EQ(TvSettingsNotifier::preferHlsOf(TvExperienceSettings{}.copyWith(
                  {.preferHls = c.ownSwitch, .streamPreference = c.preference})),
              c.preferHls);
  }
}

TEST_F(SettingsProvidersTest, TheXmltvTestKeepsOnlyItsOutcome) {
  test_panel::GuidePanel guide{panel};
  // The result counts channels and not programmes, so this guide has to give 120 and not 240.
  const auto plain = test_panel::makeXmltvGuide({.channels = 120, .programmesPerChannel = 2});
  guide.serveDocument("/epg/plain.xml", plain);
  guide.serveDocument("/epg/gzip.xml", test_panel::gzipBytes(plain));
  auto& epg = container->notifier(epgSettingsProvider);
  blockingWait(epg.load());
  spin(50);  // the load of its creation has landed too
  std::vector<bool> loading;
  auto sub = container->listen(epgSettingsProvider, [&](const auto&, const auto& next) {
    loading.push_back(next.isLoading);
  });

  // The same guide is served plain and gzipped; equal results show that a packed body is unpacked
  // before it is counted.
  for (const char* path : {"/epg/plain.xml", "/epg/gzip.xml"}) {
    blockingWait(epg.testXmltvUrl(panel.baseUrl() + path));
    EXPECT_EQ(epg.state().lastTestResult, "OK: 120 canale XMLTV") << path;
    EXPECT_FALSE(epg.state().error);
  }
  blockingWait(epg.testXmltvUrl(panel.baseUrl() + "/epg/missing.xml"));
  // A failed test leaves the last good result standing and reports through `error` instead.
  EXPECT_EQ(epg.state().lastTestResult, "OK: 120 canale XMLTV");
  ASSERT_TRUE(epg.state().error);
  // rfind from position 0 gives 0 only when the text begins with the prefix. The size check then
  // asks for a cause behind it.
  EXPECT_EQ(epg.state().error->rfind("Test URL eșuat: ", 0), 0u) << *epg.state().error;
  EXPECT_GT(epg.state().error->size(), std::string("Test URL eșuat: ").size());
  EXPECT_FALSE(epg.state().isLoading);
  // Three tests, each with isLoading going on and off again; the failed one ends its loading too.
  EXPECT_EQ(loading, (std::vector<bool>{true, false, true, false, true, false}));

  // The guide is not stored; a save marks and is read back by a new container.
  blockingWait(epg.save({.xmltvUrl = panel.baseUrl() + "/epg/plain.xml"}));
  EXPECT_EQ(recorder.marks, std::vector<std::string>{"epg_settings"});
  // A new container starts without the saved URL in memory. Its load is not awaited here, hence
  // the waitFor.
  auto other = makeContainer();
  auto& reread = other->notifier(epgSettingsProvider);
  ASSERT_TRUE(waitFor([&] { return reread.state().settings.xmltvUrl.has_value(); }));
}

TEST_F(SettingsProvidersTest, UserAgentStateIsWhatTheServiceHolds) {
  auto& ua = container->notifier(userAgentSettingsProvider);
  blockingWait(ua.load());
  EXPECT_TRUE(ua.state().isLoaded);
  EXPECT_EQ(ua.state().mode, data::UserAgentMode::automatic);

  // Setting a value switches the mode to custom by itself. Going back to automatic keeps "X", so
  // the value is still there for the next switch.
  blockingWait(ua.setCustomValue("X"));
  EXPECT_EQ(ua.state().mode, data::UserAgentMode::custom);
  EXPECT_EQ(ua.state().customValue, "X");
  blockingWait(ua.setMode(data::UserAgentMode::automatic));
  EXPECT_EQ(ua.state().mode, data::UserAgentMode::automatic);
  EXPECT_EQ(ua.state().customValue, "X");

  // 300 characters are too many. The refusal arrives as a message in the state and not as an
  // exception, and the mode stays automatic.
  blockingWait(ua.setCustomValue(std::string(300, 'a')));
  EXPECT_EQ(ua.state().mode, data::UserAgentMode::automatic);
  EXPECT_EQ(ua.state().message, std::string(panel::UserAgentService::kCustomRefused));
  EXPECT_FALSE(ua.state().isSaving);
  EXPECT_EQ(recorder.marks.size(), 3u);

  // A failed save puts mode and value back and ends the saving.
  blockingWait(ua.setCustomValue("Y"));
  // Taken after "Y" has been saved; the failed switch to vlc has to end in this same state, with
  // isSaving off again.
  const auto before = ua.state();
  blockingWait(database->database())->exec("DROP TABLE user_agent_settings");
  recorder.marks.clear();
  EXPECT_ANY_THROW(blockingWait(ua.setMode(data::UserAgentMode::vlc)));
  EXPECT_EQ(ua.state(), before);
  EXPECT_TRUE(recorder.marks.empty());
}

TEST_F(SettingsProvidersTest, TheSortSwitchPublishesBeforeItsSaveEnds) {
  auto& sort = container->notifier(alphabeticalSortProvider);
  blockingWait(sort.load());
  EXPECT_EQ(sort.state(), (AlphabeticalSortState{false, true}));
  // The task is kept so that the state can be read before the save is waited for. The wait
  // afterwards is needed as well: the second container can find the value only once it is stored.
  auto saving = sort.setEnabled(true);
  EXPECT_TRUE(sort.state().enabled);
  blockingWait(std::move(saving));
  // This switch is stored without a sync mark, unlike the guide and user agent settings above.
  EXPECT_TRUE(recorder.marks.empty());
  auto other = makeContainer();
  blockingWait(other->notifier(alphabeticalSortProvider).load());
  EXPECT_TRUE(other->read(alphabeticalSortProvider).enabled);
}

}  // namespace
