/*
 * Checks the preferences notifier at three places: the state it publishes, the row read back
 * through a separate AppPreferencesDao, and the sync marks a recorder collects. A table runs
 * single setters; the other tests cover a restart, two setters that overlap the first load, and a
 * database that cannot be opened. prefs() waits for the load, so a test that has to act earlier
 * takes the notifier from the container itself. The list mode also reaches the
 * LiveChannelGroupService singleton, which has to be put back afterwards.
 */
#include "frame/settings/app_preferences_notifier.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/frame/frame_test_fixture.h"
#include "app/frame/sync_mark_recorder.h"
#include "catalogue/live_channel_group_service.h"
#include "frame/settings/app_preferences_provider.h"

using namespace tarvio;
using namespace tarvio::frame;
using data::AppPreferences;
using frame::test::FrameFixture;
using support::blockingWait;

namespace {

using MarkRecorder = frame::test::SyncMarkRecorder;

class AppPreferencesNotifierTest : public ::testing::Test, public FrameFixture {
 protected:
  // Hands out the notifier with its first load finished, so defaults are not mistaken for stored
  // values.
  AppPreferencesNotifier& prefs(support::state::ProviderContainer& c) {
    auto& n = c.notifier(appPreferencesProvider);
    blockingWait(n.loaded());
    return n;
  }
  // Goes past the notifier to the database, so a value held merely in memory does not pass as
  // saved.
  AppPreferences stored() {
    return blockingWait(data::AppPreferencesDao(*database).getPreferences());
  }
  // Made without a container, so it gathers marks across the containers of a test. Tests that care
  // about the last step alone clear it first.
  MarkRecorder recorder;
};

TEST_F(AppPreferencesNotifierTest, SettersChangeTheirFieldsAndMarkOnlySettings) {
  using Act = std::function<void(AppPreferencesNotifier&)>;
  // One setter call with its expected effect. `holds` is asked twice, of the notifier's state and
  // of the stored row, so the two cannot drift apart. `marked` and `saved` are separate because a
  // change can reach the row without asking for a sync, as the live path does.
  struct Case {
    std::string name;
    Act before;  // run first, its marks not counted
    Act act;
    std::function<bool(const AppPreferences&)> holds;
    bool marked;
    bool saved;  // the row differs from what `before` left
  };
  // The two scroll cases bracket the smallest move that is saved: starting from 100, a move of 5
  // is ignored and a move of 8 is stored. An ignored call changes neither state nor row and sets
  // no mark.
  const std::vector<Case> cases = {
      {"radio path ignored",
       {},
       [](auto& n) { blockingWait(n.setLastShellPath("/radio")); },
       [](const auto& p) { return p.lastShellPath == "/home"; },
       false,
       false},
      {"live path unmarked",
       {},
       [](auto& n) { blockingWait(n.setLastShellPath("/live")); },
       [](const auto& p) { return p.lastShellPath == "/live"; },
       false,
       true},
      {"scroll 105 after 100 ignored", [](auto& n) { blockingWait(n.setLastVodGridScroll(100)); },
       [](auto& n) { blockingWait(n.setLastVodGridScroll(105)); },
       [](const auto& p) { return p.lastVodGridScrollOffset == 100; }, false, false},
      {"scroll 108 after 100 saved", [](auto& n) { blockingWait(n.setLastVodGridScroll(100)); },
       [](auto& n) { blockingWait(n.setLastVodGridScroll(108)); },
       [](const auto& p) { return p.lastVodGridScrollOffset == 108; }, false, true},
      {"transparency clamped",
       {},
       [](auto& n) { blockingWait(n.setLiveEpgTransparency(-5, 140)); },
       [](const auto& p) {
         // -5 is raised to 0 and 140 is lowered to 100, so both values land on the ends of the
         // percent range.
         return p.liveEpgBarTransparencyPercent == 0 && p.liveEpgDetailsTransparencyPercent == 100;
       },
       true,
       true},
      {"light theme sets light mode",
       {},
       [](auto& n) { blockingWait(n.setAppTheme(data::AppThemeId::lightBlue)); },
       [](const auto& p) {
         // One call changes two fields, because a theme brings its mode with it. The dark case
         // below starts from a chosen light mode to show that the theme wins.
         return p.appTheme == data::AppThemeId::lightBlue &&
                p.themeMode == data::AppThemeMode::light;
       },
       true,
       true},
      {"dark theme overrides a chosen light mode",
       [](auto& n) { blockingWait(n.setAppThemeMode(data::AppThemeMode::light)); },
       [](auto& n) { blockingWait(n.setAppTheme(data::AppThemeId::darkPurple)); },
       [](const auto& p) { return p.themeMode == data::AppThemeMode::dark; }, true, true},
      {"metadata language stored",
       {},
       [](auto& n) { blockingWait(n.setMetadataLanguage(data::MetadataLanguage::english)); },
       [](const auto& p) { return p.metadataLanguage == data::MetadataLanguage::english; },
       true,
       true},
      {"update without cloud sync",
       {},
       [](auto& n) {
         // update() takes the whole set of preferences, so the change is made on a copy of the
         // current state; a fresh AppPreferences would reset the other fields. With cloudSync off,
         // the row is written and no mark is set.
         auto p = n.state().preferences;
         p.confirmExitEnabled = false;
         blockingWait(n.update(p, {.cloudSync = false}));
       },
       [](const auto& p) { return !p.confirmExitEnabled; },
       false,
       true},
      {"live browse unmarked",
       {},
       [](auto& n) { blockingWait(n.setLastLiveBrowse("7", 42)); },
       [](const auto& p) { return p.lastLiveCategoryId == "7" && p.lastLiveStreamId == 42; },
       false,
       true},
      {"list mode reaches the grouping service",
       {},
       [](auto& n) { blockingWait(n.setLiveListMode(data::LiveListMode::normal)); },
       [](const auto& p) {
         // The preferences alone do not settle this case: the service lives outside the container,
         // and the setter has to hand it the mode as well.
         return p.liveListMode == data::LiveListMode::normal &&
                catalogue::LiveChannelGroupService::instance().listMode() ==
                    data::LiveListMode::normal;
       },
       true,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fixture for each case, apart from the one the test class brings, so a row saved by one
    // case is not the starting point of the next.
    FrameFixture fixture;
    MarkRecorder marks;
    auto container = fixture.makeContainer();
    auto& n = prefs(*container);
    if (c.before) c.before(n);
    // Drops the marks of `before`, and the row is read after it too, so both comparisons cover
    // `act` alone. In the case of 105 after 100 the row holds 100 both times, hence `saved` is
    // false.
    marks.marks.clear();
    const auto before = blockingWait(data::AppPreferencesDao(*fixture.database).getPreferences());
    c.act(n);
    const auto row = blockingWait(data::AppPreferencesDao(*fixture.database).getPreferences());
    EXPECT_TRUE(c.holds(n.state().preferences));
    EXPECT_TRUE(c.holds(row));
    EXPECT_EQ(row != before, c.saved);
    // The whole list is compared: a marked case sets one mark and not two, an unmarked case none.
    EXPECT_EQ(marks.marks,
              c.marked ? std::vector<std::string>{"app_preferences"} : std::vector<std::string>{});
    // Stays Romanian even in the case that stores English as the metadata language, so this
    // provider does not follow the stored field.
    EXPECT_EQ(container->read(metadataLanguageProvider), data::MetadataLanguage::romanian);
  }
  // The singleton outlives the fixtures and the last case left it in normal mode, which would leak
  // into tests run later in the same process.
  catalogue::LiveChannelGroupService::instance().setListMode(data::LiveListMode::compact);
}

TEST_F(AppPreferencesNotifierTest, PreferencesSurviveANewContainerAndFeedTheDerivedProviders) {
  {
    // This container ends with the block, so what the next one shows has to come from the
    // database.
    auto container = makeContainer();
    auto& n = prefs(*container);
    EXPECT_FALSE(container->read(appPreferencesProvider).isLoading);
    blockingWait(n.setOverlayTimeout(data::OverlayTimeout::sec10));
    blockingWait(n.setUiLanguage(data::AppUiLanguage::english));
    blockingWait(n.setLastSeriesBrowse("s1", 9));
  }
  auto container = makeContainer();
  prefs(*container);
  EXPECT_EQ(container->read(overlayTimeoutProvider), data::OverlayTimeout::sec10);
  EXPECT_EQ(container->read(appStringsProvider).language(), data::AppUiLanguage::english);
  // setLastSeriesBrowse takes the category first and the series second: "s1" comes back as
  // lastSeriesCategoryId and 9 as lastSeriesId.
  EXPECT_EQ(container->read(navigationMemoryProvider).lastSeriesId, 9);
  EXPECT_EQ(container->read(navigationMemoryProvider).lastSeriesCategoryId, "s1");
}

TEST_F(AppPreferencesNotifierTest, TwoSettersNotAwaitedInBetweenBothPersist) {
  auto container = makeContainer();
  auto& n = container->notifier(appPreferencesProvider);
  // Both start before the first load has finished.
  auto first = n.setConfirmExit(false);
  auto second = n.setFastScroll(false);
  // Both fields start as true. If the second setter saved a copy taken before the first one's
  // change, confirmExitEnabled would be back to true in the row.
  blockingWait(std::move(first));
  blockingWait(std::move(second));
  EXPECT_FALSE(n.state().preferences.confirmExitEnabled);
  EXPECT_FALSE(n.state().preferences.fastScrollEnabled);
  const auto row = stored();
  EXPECT_FALSE(row.confirmExitEnabled);
  EXPECT_FALSE(row.fastScrollEnabled);
  // Two saves, two marks; overlapping setters are not folded into one.
  EXPECT_EQ(recorder.marks.size(), 2u);
}

TEST_F(AppPreferencesNotifierTest, AnUnreadableDatabaseGivesDefaultsAndNeverOverwritesTheRow) {
  {
    auto container = makeContainer();
    blockingWait(prefs(*container).setUiLanguage(data::AppUiLanguage::english));
  }
  // A directory where the database file should be: the next open fails.
  const QString file = QDir(dir.path()).filePath(data::DatabaseHelper::kFileName);
  ASSERT_TRUE(QFile::rename(file, file + ".away"));
  ASSERT_TRUE(QDir().mkpath(file));
  // The fixture's own helper was in use before the file was moved, so a new one is needed that has
  // to open the path and meets the directory.
  auto broken = std::make_shared<data::DatabaseHelper>(dir.path());
  auto container = std::make_unique<support::state::ProviderContainer>(
      overrides({databaseHelperProvider.overrideWithValue(broken)}));
  auto& n = container->notifier(appPreferencesProvider);
  blockingWait(n.loaded());
  EXPECT_FALSE(n.state().isLoading);
  // A failed load ends in plain defaults with isLoading off. They were not read from the row, so
  // they must not be written over it, and the setter below throws as long as the file cannot be
  // opened.
  EXPECT_EQ(n.state().preferences, AppPreferences{});

  EXPECT_ANY_THROW(blockingWait(n.setFastScroll(false)));
  ASSERT_TRUE(QDir(file).removeRecursively());
  ASSERT_TRUE(QFile::rename(file + ".away", file));
  recorder.marks.clear();
  // With the file back, the same notifier has to read the row before it writes. English, stored by
  // the first container, must survive beside the new fastScrollEnabled; a save built on the
  // defaults would lose it.
  blockingWait(n.setFastScroll(false));
  EXPECT_EQ(n.state().preferences.uiLanguage, data::AppUiLanguage::english);
  const auto row = stored();
  EXPECT_EQ(row.uiLanguage, data::AppUiLanguage::english);
  EXPECT_FALSE(row.fastScrollEnabled);
  EXPECT_EQ(recorder.marks, std::vector<std::string>{"app_preferences"});
}

}  // namespace
