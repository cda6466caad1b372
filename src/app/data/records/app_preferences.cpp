/*
 * Carries the app-wide preferences between their database row and the AppPreferences struct, and
 * makes changed copies. fromRow and toRow are mirror images: a column has to be read and written
 * under the same name and with matching conversions, or a saved choice does not come back.
 * copyWith builds a new value and leaves the current one untouched; nothing here writes to the
 * database itself. A new preference therefore needs a place in the struct, in Changes and in all
 * three of these methods.
 */
#include "data/records/app_preferences.h"

#include "data/local/row_fields.h"

namespace tarvio::data {

using support::sqlite::Row;
using support::sqlite::Value;

namespace {

// Flags are stored as the integers 1 and 0, in the 64-bit type that Value holds.
Value flag(bool value) { return std::int64_t{value ? 1 : 0}; }

// An empty optional becomes a default-constructed Value rather than 0 or an empty text, either of
// which would read back as if an id had been remembered.
template <typename T>
Value optional(const std::optional<T>& value) {
  return value ? Value(*value) : Value();
}

// Makes an owned string, because Value holds std::string and not a view.
Value text(std::string_view stored) { return std::string(stored); }

}  // namespace

AppPreferences AppPreferences::fromRow(const Row& row) {
  // Hands the column and the converter to rowTextAs, which applies one to the other; used for most
  // of the enum columns.
  const auto option = [&](std::string_view column, auto read) {
    return rowTextAs(row, column, read);
  };
  // Replaces NULL with an empty text before converting, so the converter itself decides what a
  // missing value means. The two columns read this way are mobile_vod_browse_layout and
  // live_list_mode.
  const auto named = [&](std::string_view column, auto fromName) {
    return fromName(rowText(row, column).value_or(""));
  };
  // Designated initialisers must follow the order in which the struct declares its fields. The
  // literal fallbacks, such as true, 75 and "/home", repeat the struct's member defaults, so a
  // changed default has to be changed in both places. A field left out of this list would silently
  // take its default, whatever the row holds.
  return AppPreferences{
      .uiLanguage = option("ui_language", fromStored<AppUiLanguage>),
      .metadataLanguage = option("metadata_language", fromStored<MetadataLanguage>),
      .confirmExitEnabled = rowFlag(row, "confirm_exit_enabled", true),
      .skipExitConfirm = rowFlag(row, "skip_exit_confirm", false),
      .overlayTimeout = option("overlay_timeout", fromStored<OverlayTimeout>),
      .appTheme = option("app_theme", fromStored<AppThemeId>),
      .themeMode = option("theme_mode", fromStored<AppThemeMode>),
      .focusHighlight = option("focus_highlight", fromStored<FocusHighlight>),
      .dpadChannelMode = option("dpad_channel_mode", data::fromStored<data::DpadChannelMode>),
      .touchGesturesEnabled = rowFlag(row, "touch_gestures_enabled", true),
      .fastScrollEnabled = rowFlag(row, "fast_scroll_enabled", true),
      .lastRadioStreamId = rowInt(row, "last_radio_stream_id"),
      .lastLiveCategoryId = rowText(row, "last_live_category_id"),
      .lastLiveStreamId = rowInt(row, "last_live_stream_id"),
      .lastVodMovieCategoryId = rowText(row, "last_vod_movie_category_id"),
      .lastVodMovieStreamId = rowInt(row, "last_vod_movie_stream_id"),
      .lastSeriesCategoryId = rowText(row, "last_series_category_id"),
      .lastSeriesStreamId = rowInt(row, "last_series_stream_id"),
      .lastSeriesEpisodeId = rowInt(row, "last_series_episode_id"),
      .tvFocusDebugEnabled = rowFlag(row, "tv_focus_debug", false),
      .lastShellPath = rowText(row, "last_shell_path").value_or("/home"),
      .lastVodGridScrollOffset = rowReal(row, "last_vod_grid_scroll").value_or(0.0),
      .lastSeriesGridScrollOffset = rowReal(row, "last_series_grid_scroll").value_or(0.0),
      .lastLiveCategoryScrollOffset = rowReal(row, "last_live_category_scroll").value_or(0.0),
      .adaptiveBackendEnabled = rowFlag(row, "adaptive_backend_enabled", true),
      .liveEpgBarTransparencyPercent = rowInt(row, "live_epg_bar_transparency").value_or(75),
      .liveEpgDetailsTransparencyPercent =
          rowInt(row, "live_epg_details_transparency").value_or(70),
      .playerQuickListOkMode =
          option("player_quick_list_ok_mode", data::fromStored<data::PlayerQuickListOkMode>),
      .mobileVodBrowseLayout =
          named("mobile_vod_browse_layout", fromStored<VodCategoryBrowseLayout>),
      .liveListMode = named("live_list_mode", fromStored<LiveListMode>),
  };
}

// The names and the values are two separate lists matched by position, 32 in each: the tenth name,
// dpad_channel_mode, belongs to the tenth value. Swapping two neighbouring flags in one list still
// compiles but stores each under the other's name, so add or move entries in both lists together.
// The id is fixed at 1, so every call describes the same row. updated_at comes from the clock, so
// equal preferences can give rows that differ there; passing a clock makes the result predictable.
Row AppPreferences::toRow(const support::Clock& clock) const {
  return Row({"id",
              "ui_language",
              "metadata_language",
              "confirm_exit_enabled",
              "skip_exit_confirm",
              "overlay_timeout",
              "app_theme",
              "theme_mode",
              "focus_highlight",
              "dpad_channel_mode",
              "touch_gestures_enabled",
              "fast_scroll_enabled",
              "last_radio_stream_id",
              "last_live_category_id",
              "last_live_stream_id",
              "last_vod_movie_category_id",
              "last_vod_movie_stream_id",
              "last_series_category_id",
              "last_series_stream_id",
              "last_series_episode_id",
              "tv_focus_debug",
              "last_shell_path",
              "last_vod_grid_scroll",
              "last_series_grid_scroll",
              "last_live_category_scroll",
              "adaptive_backend_enabled",
              "live_epg_bar_transparency",
              "live_epg_details_transparency",
              "player_quick_list_ok_mode",
              "mobile_vod_browse_layout",
              "live_list_mode",
              "updated_at"},
             {std::int64_t{1},
              text(toStored(uiLanguage)),
              text(toStored(metadataLanguage)),
              flag(confirmExitEnabled),
              flag(skipExitConfirm),
              text(toStored(overlayTimeout)),
              text(toStored(appTheme)),
              text(toStored(themeMode)),
              text(toStored(focusHighlight)),
              text(data::toStored(dpadChannelMode)),
              flag(touchGesturesEnabled),
              flag(fastScrollEnabled),
              optional(lastRadioStreamId),
              optional(lastLiveCategoryId),
              optional(lastLiveStreamId),
              optional(lastVodMovieCategoryId),
              optional(lastVodMovieStreamId),
              optional(lastSeriesCategoryId),
              optional(lastSeriesStreamId),
              optional(lastSeriesEpisodeId),
              flag(tvFocusDebugEnabled),
              lastShellPath,
              lastVodGridScrollOffset,
              lastSeriesGridScrollOffset,
              lastLiveCategoryScrollOffset,
              flag(adaptiveBackendEnabled),
              liveEpgBarTransparencyPercent,
              liveEpgDetailsTransparencyPercent,
              text(data::toStored(playerQuickListOkMode)),
              text(toStored(mobileVodBrowseLayout)),
              text(toStored(liveListMode)),
              clock.nowMs()});
}

// Changes is taken by value so that its strings can be moved into the result instead of copied.
AppPreferences AppPreferences::copyWith(Changes c) const {
  // A nullable field stays nullable: keeping its value is the optional itself.
  const auto keep = [](auto& given, const auto& current) -> std::decay_t<decltype(current)> {
    // Tests whether a change was given, not what it holds, so a given false or 0 does replace the
    // field. With lastRadioStreamId at 42, a change of 7 gives 7 and no change gives 42. The
    // written-out return type is needed because for a nullable field the two returns differ, a
    // plain value here and an optional below.
    if (given) return std::move(*given);
    return current;
  };
  // The result is built from nothing rather than from a copy of this object, so each field must be
  // named. One forgotten here would not keep its current value but fall back to its default on
  // every copyWith, even when the caller changes something else.
  return AppPreferences{
      .uiLanguage = keep(c.uiLanguage, uiLanguage),
      .metadataLanguage = keep(c.metadataLanguage, metadataLanguage),
      .confirmExitEnabled = keep(c.confirmExitEnabled, confirmExitEnabled),
      .skipExitConfirm = keep(c.skipExitConfirm, skipExitConfirm),
      .overlayTimeout = keep(c.overlayTimeout, overlayTimeout),
      .appTheme = keep(c.appTheme, appTheme),
      .themeMode = keep(c.themeMode, themeMode),
      .focusHighlight = keep(c.focusHighlight, focusHighlight),
      .dpadChannelMode = keep(c.dpadChannelMode, dpadChannelMode),
      .touchGesturesEnabled = keep(c.touchGesturesEnabled, touchGesturesEnabled),
      .fastScrollEnabled = keep(c.fastScrollEnabled, fastScrollEnabled),
      .lastRadioStreamId = keep(c.lastRadioStreamId, lastRadioStreamId),
      .lastLiveCategoryId = keep(c.lastLiveCategoryId, lastLiveCategoryId),
      .lastLiveStreamId = keep(c.lastLiveStreamId, lastLiveStreamId),
      .lastVodMovieCategoryId = keep(c.lastVodMovieCategoryId, lastVodMovieCategoryId),
      .lastVodMovieStreamId = keep(c.lastVodMovieStreamId, lastVodMovieStreamId),
      .lastSeriesCategoryId = keep(c.lastSeriesCategoryId, lastSeriesCategoryId),
      .lastSeriesStreamId = keep(c.lastSeriesStreamId, lastSeriesStreamId),
      .lastSeriesEpisodeId = keep(c.lastSeriesEpisodeId, lastSeriesEpisodeId),
      .tvFocusDebugEnabled = keep(c.tvFocusDebugEnabled, tvFocusDebugEnabled),
      .lastShellPath = keep(c.lastShellPath, lastShellPath),
      .lastVodGridScrollOffset = keep(c.lastVodGridScrollOffset, lastVodGridScrollOffset),
      .lastSeriesGridScrollOffset = keep(c.lastSeriesGridScrollOffset, lastSeriesGridScrollOffset),
      .lastLiveCategoryScrollOffset =
          keep(c.lastLiveCategoryScrollOffset, lastLiveCategoryScrollOffset),
      .adaptiveBackendEnabled = keep(c.adaptiveBackendEnabled, adaptiveBackendEnabled),
      .liveEpgBarTransparencyPercent =
          keep(c.liveEpgBarTransparencyPercent, liveEpgBarTransparencyPercent),
      .liveEpgDetailsTransparencyPercent =
          keep(c.liveEpgDetailsTransparencyPercent, liveEpgDetailsTransparencyPercent),
      .playerQuickListOkMode = keep(c.playerQuickListOkMode, playerQuickListOkMode),
      .mobileVodBrowseLayout = keep(c.mobileVodBrowseLayout, mobileVodBrowseLayout),
      .liveListMode = keep(c.liveListMode, liveListMode),
  };
}

// Out-of-range percents are stored as they are, so the limits are applied here, at the point of
// use. Testing them first also keeps the subtraction below from overflowing on a hugely negative
// percent.
double AppPreferences::backgroundAlphaFromTransparency(std::int64_t percent) {
  if (percent < 0) return 1.0;
  if (percent > 100) return 0.0;
  // The cast to double comes before the division; whole-number division would give 0 for anything
  // from 1 to 100. The default of 75 gives 25 / 100.0 = 0.25.
  return static_cast<double>(100 - percent) / 100.0;
}

}  // namespace tarvio::data
