#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/records/live_list_mode.h"
#include "data/records/metadata_language.h"
#include "data/records/vod_category_browse_layout.h"
#include "playback/playback_options.h"
#include "support/sqlite/statement.h"
#include "support/time/clock.h"
#include "ui/options/app_theme_id.h"
#include "ui/options/app_theme_mode.h"
#include "ui/options/app_ui_language.h"
#include "ui/options/focus_highlight.h"
#include "ui/options/overlay_timeout.h"

namespace tarvio::data {

// The user's app-wide choices and the navigation memory: row 1 of app_preferences. The
// defaults equal the table's column defaults.
struct AppPreferences {
  ui::AppUiLanguage uiLanguage = ui::AppUiLanguage::romanian;
  MetadataLanguage metadataLanguage = MetadataLanguage::romanian;
  bool confirmExitEnabled = true;
  bool skipExitConfirm = false;  // chosen in the exit dialog: do not ask again
  ui::OverlayTimeout overlayTimeout = ui::OverlayTimeout::sec5;
  ui::AppThemeId appTheme = ui::AppThemeId::darkPremium;
  ui::AppThemeMode themeMode = ui::AppThemeMode::dark;
  ui::FocusHighlight focusHighlight = ui::FocusHighlight::normal;
  playback::DpadChannelMode dpadChannelMode = playback::DpadChannelMode::both;
  bool touchGesturesEnabled = true;
  bool fastScrollEnabled = true;
  std::optional<std::int64_t> lastRadioStreamId{};
  std::optional<std::string> lastLiveCategoryId{};
  std::optional<std::int64_t> lastLiveStreamId{};
  std::optional<std::string> lastVodMovieCategoryId{};
  std::optional<std::int64_t> lastVodMovieStreamId{};
  std::optional<std::string> lastSeriesCategoryId{};
  std::optional<std::int64_t> lastSeriesStreamId{};
  std::optional<std::int64_t> lastSeriesEpisodeId{};  // carried; nothing depends on it
  bool tvFocusDebugEnabled = false;                   // carried; nothing depends on it
  std::string lastShellPath = "/home";
  double lastVodGridScrollOffset = 0.0;
  double lastSeriesGridScrollOffset = 0.0;
  double lastLiveCategoryScrollOffset = 0.0;
  bool adaptiveBackendEnabled = true;
  std::int64_t liveEpgBarTransparencyPercent = 75;      // 0..100, stored unclamped
  std::int64_t liveEpgDetailsTransparencyPercent = 70;  // 0..100, stored unclamped
  playback::PlayerQuickListOkMode playerQuickListOkMode =
      playback::PlayerQuickListOkMode::directFullscreen;
  VodCategoryBrowseLayout mobileVodBrowseLayout = VodCategoryBrowseLayout::grid;
  LiveListMode liveListMode = LiveListMode::compact;

  // Fields to replace in copyWith; one left out keeps its value, so a navigation id cannot be
  // set back to none this way.
  struct Changes {
    std::optional<ui::AppUiLanguage> uiLanguage{};
    std::optional<MetadataLanguage> metadataLanguage{};
    std::optional<bool> confirmExitEnabled{};
    std::optional<bool> skipExitConfirm{};
    std::optional<ui::OverlayTimeout> overlayTimeout{};
    std::optional<ui::AppThemeId> appTheme{};
    std::optional<ui::AppThemeMode> themeMode{};
    std::optional<ui::FocusHighlight> focusHighlight{};
    std::optional<playback::DpadChannelMode> dpadChannelMode{};
    std::optional<bool> touchGesturesEnabled{};
    std::optional<bool> fastScrollEnabled{};
    std::optional<std::int64_t> lastRadioStreamId{};
    std::optional<std::string> lastLiveCategoryId{};
    std::optional<std::int64_t> lastLiveStreamId{};
    std::optional<std::string> lastVodMovieCategoryId{};
    std::optional<std::int64_t> lastVodMovieStreamId{};
    std::optional<std::string> lastSeriesCategoryId{};
    std::optional<std::int64_t> lastSeriesStreamId{};
    std::optional<std::int64_t> lastSeriesEpisodeId{};
    std::optional<bool> tvFocusDebugEnabled{};
    std::optional<std::string> lastShellPath{};
    std::optional<double> lastVodGridScrollOffset{};
    std::optional<double> lastSeriesGridScrollOffset{};
    std::optional<double> lastLiveCategoryScrollOffset{};
    std::optional<bool> adaptiveBackendEnabled{};
    std::optional<std::int64_t> liveEpgBarTransparencyPercent{};
    std::optional<std::int64_t> liveEpgDetailsTransparencyPercent{};
    std::optional<playback::PlayerQuickListOkMode> playerQuickListOkMode{};
    std::optional<VodCategoryBrowseLayout> mobileVodBrowseLayout{};
    std::optional<LiveListMode> liveListMode{};
  };

  // Unknown stored texts and NULLs read as the fallbacks (the overlay time-out as 3 s); a value
  // of the wrong kind throws SqliteTypeError. id and updated_at are not read.
  static AppPreferences fromRow(const support::sqlite::Row& row);
  // "id" 1, the thirty columns in field order, "updated_at" now.
  support::sqlite::Row toRow(const support::Clock& clock = support::Clock::system()) const;
  AppPreferences copyWith(Changes changes) const;

  // The background opacity of a transparency percent: 1.0 below 0, (100 - percent) / 100 up to
  // 100, 0.0 above.
  static double backgroundAlphaFromTransparency(std::int64_t percent);

  bool operator==(const AppPreferences&) const = default;
};

}  // namespace tarvio::data
