/*
 * Checks how app preferences and per-account TV settings turn into database rows and back. Most
 * tests write a row, through a DAO or with direct SQL, and compare the record read from it; a few
 * call fromRow, toRow or copyWith without a database. Two rules recur: a value of the right
 * storage type but unknown content falls back to a fixed choice, while a value of the wrong
 * storage type throws SqliteTypeError. The fallback for a stored value is not always the default
 * of a fresh record, so the two are checked separately.
 */
#include <functional>
#include <variant>

#include <gtest/gtest.h>

#include "data/local/app_preferences_dao.h"
#include "data/local/tv_settings_dao.h"
#include "library_test_util.h"
#include "support/sqlite/sqlite_error.h"

using namespace tarvio;
using namespace tarvio::data;
using tarvio::data::test::LibraryDbTest;
using tarvio::support::sqlite::Row;
using tarvio::support::sqlite::SqliteTypeError;
using tarvio::support::sqlite::Value;

using AppPreferencesTest = LibraryDbTest;
using TvSettingsTest = LibraryDbTest;

namespace {

// A record with every field away from its default.
AppPreferences changedPreferences() {
  // A field left at its default would let a round trip pass even if its column were never written.
  // The 120 percent lies outside 0 to 100 and so also shows that saving does not clamp.
  return AppPreferences{}.copyWith(
      {.uiLanguage = data::AppUiLanguage::arabic,
       .metadataLanguage = MetadataLanguage::automatic,
       .confirmExitEnabled = false,
       .skipExitConfirm = true,
       .overlayTimeout = data::OverlayTimeout::never,
       .appTheme = data::AppThemeId::amoledBlack,
       .themeMode = data::AppThemeMode::system,
       .focusHighlight = data::FocusHighlight::extraStrong,
       .dpadChannelMode = data::DpadChannelMode::horizontal,
       .touchGesturesEnabled = false,
       .fastScrollEnabled = false,
       .lastRadioStreamId = 11,
       .lastLiveCategoryId = "12",
       .lastLiveStreamId = 13,
       .lastVodMovieCategoryId = "14",
       .lastVodMovieStreamId = 15,
       .lastSeriesCategoryId = "16",
       .lastSeriesStreamId = 17,
       .lastSeriesEpisodeId = 18,
       .tvFocusDebugEnabled = true,
       .lastShellPath = "/live",
       .lastVodGridScrollOffset = 1.5,
       .lastSeriesGridScrollOffset = 2.5,
       .lastLiveCategoryScrollOffset = 3.5,
       .adaptiveBackendEnabled = false,
       .liveEpgBarTransparencyPercent = 10,
       .liveEpgDetailsTransparencyPercent = 120,
       .playerQuickListOkMode = data::PlayerQuickListOkMode::previewThenFullscreen,
       .mobileVodBrowseLayout = VodCategoryBrowseLayout::list,
       .liveListMode = LiveListMode::normal});
}

}  // namespace

TEST_F(AppPreferencesTest, TheSeededRowAndAnEmptyTableReadAsTheDefaults) {
  AppPreferencesDao dao(*helper, clock);
  EXPECT_EQ(wait(dao.getPreferences()), AppPreferences{});  // column defaults = record defaults
  // The first read used the seeded row, so it tested the column defaults. With the table empty,
  // the next read has to take its defaults from the record itself.
  db->exec("DELETE FROM app_preferences");
  const auto p = wait(dao.getPreferences());
  EXPECT_EQ(p, AppPreferences{});
  // These lines pin the values themselves. The comparisons above would still hold if the record
  // and column defaults were changed together.
  EXPECT_EQ(p.uiLanguage, data::AppUiLanguage::romanian);
  EXPECT_EQ(p.overlayTimeout, data::OverlayTimeout::sec5);
  EXPECT_EQ(p.appTheme, data::AppThemeId::darkPremium);
  EXPECT_EQ(p.themeMode, data::AppThemeMode::dark);
  EXPECT_EQ(p.dpadChannelMode, data::DpadChannelMode::both);
  EXPECT_EQ(p.playerQuickListOkMode, data::PlayerQuickListOkMode::directFullscreen);
  EXPECT_TRUE(p.confirmExitEnabled && p.touchGesturesEnabled && p.fastScrollEnabled &&
              p.adaptiveBackendEnabled);
  EXPECT_FALSE(p.skipExitConfirm || p.tvFocusDebugEnabled);
  EXPECT_EQ(p.lastLiveStreamId, std::nullopt);
  EXPECT_EQ(p.lastShellPath, "/home");
  EXPECT_EQ(p.liveEpgBarTransparencyPercent, 75);
  EXPECT_EQ(p.liveEpgDetailsTransparencyPercent, 70);
  EXPECT_TRUE(marks().empty());
}

TEST_F(AppPreferencesTest, StoredValuesReadWithTheirFallbacks) {
  struct Case {
    const char* name;
    const char* update;
    std::function<bool(const AppPreferences&)> check;
  };
  // An unknown overlay time such as '7' gives 3 s although the default is 5 s. Language codes are
  // trimmed and matched without regard to case, so ' EN ' is English. A flag is not true merely
  // for being non-zero: confirm_exit_enabled defaults to true, so getting false from 2 shows that
  // the stored value decided it. Transparency is passed on as stored, even at 250.
  const Case cases[] = {
      {"overlay 7 reads as 3 s", "UPDATE app_preferences SET overlay_timeout = '7'",
       [](const AppPreferences& p) { return p.overlayTimeout == data::OverlayTimeout::sec3; }},
      {"overlay 5", "UPDATE app_preferences SET overlay_timeout = '5'",
       [](const AppPreferences& p) { return p.overlayTimeout == data::OverlayTimeout::sec5; }},
      {"theme mode Light", "UPDATE app_preferences SET theme_mode = 'Light'",
       [](const AppPreferences& p) { return p.themeMode == data::AppThemeMode::dark; }},
      {"language padded capitals", "UPDATE app_preferences SET ui_language = ' EN '",
       [](const AppPreferences& p) { return p.uiLanguage == data::AppUiLanguage::english; }},
      {"flag 2 is false", "UPDATE app_preferences SET confirm_exit_enabled = 2",
       [](const AppPreferences& p) { return !p.confirmExitEnabled; }},
      {"flag -1 is false", "UPDATE app_preferences SET skip_exit_confirm = -1",
       [](const AppPreferences& p) { return !p.skipExitConfirm; }},
      {"transparency unclamped", "UPDATE app_preferences SET live_epg_bar_transparency = 250",
       [](const AppPreferences& p) { return p.liveEpgBarTransparencyPercent == 250; }},
      {"integer scroll offset", "UPDATE app_preferences SET last_vod_grid_scroll = 4",
       [](const AppPreferences& p) { return p.lastVodGridScrollOffset == 4.0; }},
      {"quick list old text", "UPDATE app_preferences SET player_quick_list_ok_mode = 'x'",
       [](const AppPreferences& p) {
         return p.playerQuickListOkMode == data::PlayerQuickListOkMode::directFullscreen;
       }},
  };
  AppPreferencesDao dao(*helper, clock);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh row with column defaults, so one case's update cannot affect
    // the next.
    db->exec("DELETE FROM app_preferences");
    db->exec("INSERT INTO app_preferences (id) VALUES (1)");
    db->exec(c.update);
    EXPECT_TRUE(c.check(wait(dao.getPreferences())));
  }
}

TEST(AppPreferencesFromRow, NullsAndMissingColumnsReadAsDefaults) {
  const Row nulls({"confirm_exit_enabled", "skip_exit_confirm", "overlay_timeout", "ui_language",
                   "last_shell_path", "live_epg_details_transparency", "last_live_category_id"},
                  {Value{}, Value{}, Value{}, Value{}, Value{}, Value{}, Value{}});
  const auto p = AppPreferences::fromRow(nulls);
  // A null overlay time reads as 3 s, not as the 5 s of a default record, so that one field is
  // changed in the expected value. The other null columns match the defaults.
  EXPECT_EQ(p, AppPreferences{}.copyWith({.overlayTimeout = data::OverlayTimeout::sec3}));
  // A row without any columns takes the same path as one holding nulls.
  EXPECT_EQ(AppPreferences::fromRow(Row()).overlayTimeout, data::OverlayTimeout::sec3);
  // Text where a number belongs throws, and so does a number where text belongs, as with the theme
  // below. Neither falls back to a default.
  EXPECT_THROW(AppPreferences::fromRow(Row({"last_live_stream_id"}, {std::string("x")})),
               SqliteTypeError);
  EXPECT_THROW(AppPreferences::fromRow(Row({"app_theme"}, {std::int64_t{3}})), SqliteTypeError);
}

TEST_F(AppPreferencesTest, SaveReplacesRowOneAndReadsBackEqual) {
  AppPreferencesDao dao(*helper, clock);
  const auto changed = changedPreferences();
  wait(dao.savePreferences(changed));
  EXPECT_EQ(wait(dao.getPreferences()), changed);
  EXPECT_EQ(count("SELECT COUNT(*) FROM app_preferences"), 1);
  // The time comes from the injected clock, not from SQLite's own, so it can be compared exactly.
  EXPECT_EQ(count("SELECT updated_at FROM app_preferences"), clock.nowMs());
  // Pins the stored words, which differ from the enumerator names in places: amoledBlack is
  // written as 'amoled' and automatic as 'auto'. Renaming an enumerator must not change them, or
  // rows already saved would read as fallbacks.
  EXPECT_EQ(count("SELECT COUNT(*) FROM app_preferences WHERE ui_language = 'ar' AND "
                  "app_theme = 'amoled' AND overlay_timeout = 'never' AND "
                  "dpad_channel_mode = 'horizontal' AND "
                  "player_quick_list_ok_mode = 'preview_then_fullscreen' AND "
                  "metadata_language = 'auto' AND focus_highlight = 'extra_strong'"),
            1);
  EXPECT_TRUE(marks().empty());

  const Row row = changed.toRow(clock);
  // The 32 columns are the id, the 30 preferences and updated_at, which puts the last preference
  // at index 30. A new preference changes this count and has to be added to both toRow and
  // fromRow.
  ASSERT_EQ(row.names().size(), 32u);
  EXPECT_EQ(row.names().front(), "id");
  EXPECT_EQ(row.names()[1], "ui_language");
  EXPECT_EQ(row.names()[30], "live_list_mode");
  EXPECT_EQ(row.names().back(), "updated_at");
  EXPECT_EQ(AppPreferences::fromRow(row), changed);
  EXPECT_EQ(AppPreferences::fromRow(AppPreferences{}.toRow(clock)), AppPreferences{});
}

TEST_F(AppPreferencesTest, AWrongKindOfValueFailsTheRead) {
  AppPreferencesDao dao(*helper, clock);
  // SQLite keeps text that it cannot turn into a number as text, so 'abc' reaches the reader
  // unchanged and the whole read fails.
  db->exec("UPDATE app_preferences SET live_epg_bar_transparency = 'abc'");
  EXPECT_THROW(wait(dao.getPreferences()), SqliteTypeError);
}

TEST(AppPreferences, CopyWithKeepsWhatIsNotGiven) {
  const auto p = changedPreferences();
  EXPECT_EQ(p.copyWith({}), p);
  // An empty optional means "not given" to copyWith, so the stream id stays 13. This also means
  // that copyWith cannot clear a field that has been set.
  EXPECT_EQ(p.copyWith({.lastLiveStreamId = std::nullopt}).lastLiveStreamId, 13);
  EXPECT_EQ(p.copyWith({.lastLiveStreamId = 99}).lastLiveStreamId, 99);
}

// Alpha is one minus the percentage over 100, so 30 gives 0.7. Input outside 0 to 100 is held at
// the ends: -5 gives 1.0 and 101 gives 0.0. The clamping happens here because the stored
// percentage itself is not limited.
TEST(AppPreferences, BackgroundAlphaFromTransparency) {
  struct Case {
    std::int64_t percent;
    double alpha;
  };
  for (const Case c :
       {Case{-5, 1.0}, Case{0, 1.0}, Case{30, 0.7}, Case{100, 0.0}, Case{101, 0.0}}) {
    SCOPED_TRACE(c.percent);
    EXPECT_DOUBLE_EQ(AppPreferences::backgroundAlphaFromTransparency(c.percent), c.alpha);
  }
}

TEST_F(TvSettingsTest, NoRowReadsAsDefaultsAndSavingWritesEveryColumn) {
  TvSettingsDao dao(*helper, clock);
  EXPECT_EQ(wait(dao.getSettings(account)), kDefaultTvExperienceSettings);
  // Reading the settings of an account without a row must not create one.
  EXPECT_EQ(count("SELECT COUNT(*) FROM tv_experience_settings"), 0);
  wait(dao.saveSettings(account, kDefaultTvExperienceSettings));
  const auto rows = db->query("SELECT * FROM tv_experience_settings");
  ASSERT_EQ(rows.size(), 1u);
  // Walks over the columns the table really has, so a column that is left null by the save fails
  // here under its own name.
  for (std::size_t i = 0; i < rows[0].names().size(); ++i) {
    SCOPED_TRACE(rows[0].names()[i]);
    EXPECT_FALSE(std::holds_alternative<std::monostate>(rows[0].values()[i]));
  }
  // A row made from column defaults reads as fitWidth, as a later test shows, so "auto" here can
  // only have come from the save.
  EXPECT_EQ(rows[0]["aspect_ratio_mode"], Value(std::string("auto")));
  EXPECT_EQ(rows[0]["recovery_timeout_sec"], Value(std::int64_t{10}));
  EXPECT_EQ(wait(dao.getSettings(account)), kDefaultTvExperienceSettings);
  // Settings belong to one account; saving for the first leaves the second without a row.
  EXPECT_EQ(wait(dao.getSettings(otherAccount)), kDefaultTvExperienceSettings);
}

TEST_F(TvSettingsTest, ASecondSaveReplacesTheRow) {
  TvSettingsDao dao(*helper, clock);
  wait(dao.saveSettings(account, kDefaultTvExperienceSettings));
  // Moves the clock between the saves, so that updated_at below can only match if the second save
  // rewrote it.
  clock.advance(5000);
  const auto changed = kDefaultTvExperienceSettings.copyWith(
      {.channelPreviewEnabled = false,
       .lastChannelTrigger = LastChannelTrigger::longBack,
       .playbackSpeed = 1.25,
       .channelZapMapping = data::ChannelZapMapping::standard,
       .decoderMode = DecoderMode::software,
       .rendererMode = RendererMode::textureView,
       .streamPreference = data::StreamPreference::preferTs,
       .bufferProfile = data::BufferProfile::maximumStability,
       .audioOutputMode = data::AudioOutputMode::legacyExo,
       .aspectRatioMode = data::AspectRatioMode::ratio16x9,
       .recoveryTimeout = data::StreamRecoveryTimeout::sec30,
       .recoveryMode = data::StreamRecoveryMode::aggressive,
       .hdrMode = data::HdrPlaybackMode::forceSdr,
       .dolbyVisionMode = data::DolbyVisionMode::off,
       .displayRefreshMatch = data::DisplayRefreshMatchMode::matchContent,
       .seriesBrowseLayout = SeriesBrowseLayout::carousel,
       .vodCategoryBrowseLayout = VodCategoryBrowseLayout::list,
       .cosmicHeroIdleDockEnabled = false});
  wait(dao.saveSettings(account, changed));
  EXPECT_EQ(count("SELECT COUNT(*) FROM tv_experience_settings"), 1);
  EXPECT_EQ(count("SELECT updated_at FROM tv_experience_settings"), clock.nowMs());
  EXPECT_EQ(wait(dao.getSettings(account)), changed);
  // Repeats the round trip without the database, which separates a conversion error from a storage
  // error.
  EXPECT_EQ(TvExperienceSettings::fromRow(changed.toRow(account, clock)), changed);
  EXPECT_EQ(changed.toRow(account, clock).names().size(), 23u);
}

TEST_F(TvSettingsTest, StoredValuesReadWithTheirFallbacksAndAreWrittenBackCanonically) {
  TvSettingsDao dao(*helper, clock);
  // The row mixes other spellings with unknown values. 'medium' and 'fill' are accepted as
  // balanced and fillScreen, and a recovery time of 20 becomes 10 s. 'Standard' does not match
  // standard because case counts here, unlike for the app language, and it reads as inverted. The
  // flag 2 is false, the whole number 2 is accepted as speed 2.0, and the dock time of 25 is kept
  // as it is.
  db->execute(
      "INSERT INTO tv_experience_settings (account_id, buffer_profile, aspect_ratio_mode, "
      "recovery_timeout_sec, channel_zap_mapping, channel_preview_enabled, playback_speed, "
      "cosmic_hero_idle_dock_sec) VALUES (?, 'medium', 'fill', 20, 'Standard', 2, 2, 25)",
      account);
  const auto read = wait(dao.getSettings(account));
  EXPECT_EQ(read.bufferProfile, data::BufferProfile::balanced);
  EXPECT_EQ(read.aspectRatioMode, data::AspectRatioMode::fillScreen);
  EXPECT_EQ(read.recoveryTimeout, data::StreamRecoveryTimeout::sec10);
  EXPECT_EQ(read.channelZapMapping, data::ChannelZapMapping::inverted);
  EXPECT_FALSE(read.channelPreviewEnabled);
  EXPECT_DOUBLE_EQ(read.playbackSpeed, 2.0);
  EXPECT_EQ(read.cosmicHeroIdleDockSec, 25);

  const auto copied = read.copyWith({.bufferProfile = data::BufferProfile::balanced,
                                     .recoveryTimeout = data::StreamRecoveryTimeout::sec30});
  // The dock time is not among the changes given, so copyWith must carry the stored 25 over and
  // not reset it to a default.
  EXPECT_EQ(copied.cosmicHeroIdleDockSec, 25);
  wait(dao.saveSettings(account, copied));
  const auto row = db->query("SELECT * FROM tv_experience_settings").at(0);
  // Saving writes the current spelling: the row that held 'medium' now holds "balanced", and
  // 'fill' has become "fillScreen". A fallback is made permanent in the same way, so 'Standard' is
  // now stored as "inverted".
  EXPECT_EQ(row["buffer_profile"], Value(std::string("balanced")));
  EXPECT_EQ(row["aspect_ratio_mode"], Value(std::string("fillScreen")));
  EXPECT_EQ(row["recovery_timeout_sec"], Value(std::int64_t{30}));
  EXPECT_EQ(row["channel_zap_mapping"], Value(std::string("inverted")));
  EXPECT_EQ(row["cosmic_hero_idle_dock_sec"], Value(std::int64_t{25}));
}

TEST_F(TvSettingsTest, ARowMadeWithColumnDefaultsReadsTheFitAspect) {
  // Only the account is given, so SQLite fills in the rest. The result equals the record defaults
  // except for the aspect ratio, where the column default reads as fitWidth. An account with such
  // a row therefore differs from an account with no row.
  db->execute("INSERT INTO tv_experience_settings (account_id) VALUES (?)", account);
  TvSettingsDao dao(*helper, clock);
  EXPECT_EQ(
      wait(dao.getSettings(account)),
      kDefaultTvExperienceSettings.copyWith({.aspectRatioMode = data::AspectRatioMode::fitWidth}));
}

TEST_F(TvSettingsTest, AWrongKindOfValueFailsTheRead) {
  db->execute(
      "INSERT INTO tv_experience_settings (account_id, recovery_timeout_sec) VALUES (?, 'abc')",
      account);
  TvSettingsDao dao(*helper, clock);
  EXPECT_THROW(wait(dao.getSettings(account)), SqliteTypeError);
  // The type check also applies to text columns: the number 1 in decoder_mode throws instead of
  // being treated as an unknown mode.
  EXPECT_THROW(TvExperienceSettings::fromRow(Row({"decoder_mode"}, {std::int64_t{1}})),
               SqliteTypeError);
}

TEST(TvExperienceSettingsFromRow, NullsAndMissingColumnsReadAsDefaults) {
  const Row nulls({"channel_preview_enabled", "last_channel_trigger", "playback_speed",
                   "recovery_timeout_sec", "cosmic_hero_idle_dock_sec", "aspect_ratio_mode"},
                  {Value{}, Value{}, Value{}, Value{}, Value{}, Value{}});
  // Unlike the overlay time in the app preferences, null here gives the ordinary default for each
  // of the six columns, the recovery time included.
  EXPECT_EQ(TvExperienceSettings::fromRow(nulls), kDefaultTvExperienceSettings);
  EXPECT_EQ(TvExperienceSettings::fromRow(Row()), kDefaultTvExperienceSettings);
  // The value is 4294967301, whose low 32 bits are 5. It has to be compared at its full 64-bit
  // width: narrowed to 32 bits it would pass for 5 seconds, but as an unknown value it falls back
  // to 10 s.
  const Row huge({"recovery_timeout_sec"}, {std::int64_t{5} + (std::int64_t{1} << 32)});
  EXPECT_EQ(TvExperienceSettings::fromRow(huge).recoveryTimeout,
            data::StreamRecoveryTimeout::sec10);
}
