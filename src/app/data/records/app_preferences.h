#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/options/app_theme_id.h"
#include "data/options/app_theme_mode.h"
#include "data/options/app_ui_language.h"
#include "data/options/focus_highlight.h"
#include "data/options/live_list_mode.h"
#include "data/options/metadata_language.h"
#include "data/options/overlay_timeout.h"
#include "data/options/playback_options.h"
#include "data/options/vod_category_browse_layout.h"
#include "support/sqlite/statement.h"
#include "support/time/clock.h"

namespace tarvio::data {

// The user's app-wide choices and the navigation memory: row 1 of app_preferences. The
// defaults equal the table's column defaults.
struct AppPreferences {
  data::AppUiLanguage uiLanguage = data::AppUiLanguage::romanian;
  MetadataLanguage metadataLanguage = MetadataLanguage::romanian;
  bool confirmExitEnabled = true;
  bool skipExitConfirm = false;  // chosen in the exit dialog: do not ask again
  data::OverlayTimeout overlayTimeout = data::OverlayTimeout::sec5;
  data::AppThemeId appTheme = data::AppThemeId::darkPremium;
  data::AppThemeMode themeMode = data::AppThemeMode::dark;
  data::FocusHighlight focusHighlight = data::FocusHighlight::normal;
  data::DpadChannelMode dpadChannelMode = data::DpadChannelMode::both;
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
  data::PlayerQuickListOkMode playerQuickListOkMode = data::PlayerQuickListOkMode::directFullscreen;
  VodCategoryBrowseLayout mobileVodBrowseLayout = VodCategoryBrowseLayout::grid;
  LiveListMode liveListMode = LiveListMode::compact;

  // Fields to replace in copyWith; one left out keeps its value, so a navigation id cannot be
  // set back to none this way.
  struct Changes {
    std::optional<data::AppUiLanguage> uiLanguage{};
    std::optional<MetadataLanguage> metadataLanguage{};
    std::optional<bool> confirmExitEnabled{};
    std::optional<bool> skipExitConfirm{};
    std::optional<data::OverlayTimeout> overlayTimeout{};
    std::optional<data::AppThemeId> appTheme{};
    std::optional<data::AppThemeMode> themeMode{};
    std::optional<data::FocusHighlight> focusHighlight{};
    std::optional<data::DpadChannelMode> dpadChannelMode{};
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
    std::optional<data::PlayerQuickListOkMode> playerQuickListOkMode{};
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
