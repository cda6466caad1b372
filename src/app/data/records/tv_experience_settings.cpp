/*
 * Maps the playback and browsing settings to and from one database row per account. fromRow
 * supplies a value for each field even where a column holds nothing usable, and toRow writes the
 * same columns plus the account id and the time of writing, which fromRow does not read. Options
 * are stored as text through toStored and fromStored, flags as 0 or 1, and the recovery timeout as
 * seconds. A new setting therefore has to be added to fromRow, to both lists in toRow and to
 * copyWith.
 */
#include "data/records/tv_experience_settings.h"

#include <limits>

#include "data/local/row_fields.h"

namespace tarvio::data {

using support::sqlite::Row;
using support::sqlite::Value;

namespace {

// SQLite has no boolean type, so flags are stored as integers.
Value flag(bool value) { return std::int64_t{value ? 1 : 0}; }

// Copies the stored name into a std::string, so that the Value holds text of its own.
template <typename E>
Value stored(E member) {
  return std::string(data::toStored(member));
}

// The column's text is converted by the option type's own fromStored, so the stored names are
// defined in one place, beside the option.
template <typename E>
E readOption(const Row& row, std::string_view column) {
  return rowTextAs(row, column, data::fromStored<E>);
}

// The column is a 64-bit integer but the conversion takes an int, so the range is checked before
// the cast. 30 is passed on as 30; 3000000000 does not fit and is passed on as no value, just like
// an empty column, instead of being cut to some other number.
data::StreamRecoveryTimeout readRecoveryTimeout(const Row& row) {
  const auto seconds = rowInt(row, "recovery_timeout_sec");
  const bool fits = seconds && *seconds >= std::numeric_limits<int>::min() &&
                    *seconds <= std::numeric_limits<int>::max();
  return data::recoveryTimeoutFromSeconds(fits ? std::optional<int>(static_cast<int>(*seconds))
                                               : std::nullopt);
}

}  // namespace

TvExperienceSettings TvExperienceSettings::fromRow(const Row& row) {
  const auto text = [&](std::string_view column, auto read) {
    return rowTextAs(row, column, read);
  };
  // Unlike `text`, this calls the converter even when the column has no text, handing it "", so
  // the converter itself decides what an absent layout means.
  const auto named = [&](std::string_view column, auto fromName) {
    return fromName(rowText(row, column).value_or(""));
  };
  // Designated initialisers must follow the order in which the struct declares its fields; an
  // entry out of order does not compile. Speed falls back to 1.0 and the idle dock seconds to 10
  // when their columns give no value.
  return TvExperienceSettings{
      .channelPreviewEnabled = rowFlag(row, "channel_preview_enabled", true),
      .lastChannelTrigger = text("last_channel_trigger", fromStored<LastChannelTrigger>),
      .preferHls = rowFlag(row, "prefer_hls", true),
      .playbackSpeed = rowReal(row, "playback_speed").value_or(1.0),
      .channelZapMapping = text("channel_zap_mapping", fromStored<ChannelZapMapping>),
      .decoderMode = text("decoder_mode", fromStored<DecoderMode>),
      .rendererMode = text("renderer_mode", fromStored<RendererMode>),
      .streamPreference = readOption<data::StreamPreference>(row, "stream_preference"),
      .bufferProfile = readOption<data::BufferProfile>(row, "buffer_profile"),
      .audioOutputMode = readOption<data::AudioOutputMode>(row, "audio_output_mode"),
      .aspectRatioMode = readOption<data::AspectRatioMode>(row, "aspect_ratio_mode"),
      .autoStreamRecovery = rowFlag(row, "auto_stream_recovery", true),
      .recoveryTimeout = readRecoveryTimeout(row),
      .recoveryMode = readOption<data::StreamRecoveryMode>(row, "recovery_mode"),
      .hdrMode = readOption<data::HdrPlaybackMode>(row, "hdr_mode"),
      .dolbyVisionMode = readOption<data::DolbyVisionMode>(row, "dolby_vision_mode"),
      .displayRefreshMatch =
          readOption<data::DisplayRefreshMatchMode>(row, "display_refresh_match"),
      .seriesBrowseLayout = named("series_browse_layout", fromStored<SeriesBrowseLayout>),
      .vodCategoryBrowseLayout =
          named("vod_category_browse_layout", fromStored<VodCategoryBrowseLayout>),
      .cosmicHeroIdleDockEnabled = rowFlag(row, "cosmic_hero_idle_dock_enabled", true),
      .cosmicHeroIdleDockSec = rowInt(row, "cosmic_hero_idle_dock_sec").value_or(10),
  };
}

// The time of writing is taken from the clock passed in, so a caller can control `updated_at`.
Row TvExperienceSettings::toRow(std::int64_t accountId, const support::Clock& clock) const {
  // Column names and values are two separate lists matched by position: the fifth name,
  // `playback_speed`, belongs to the fifth value. Add, remove or move an entry in both lists
  // together, otherwise the values after it land in the wrong columns.
  return Row({"account_id",
              "channel_preview_enabled",
              "last_channel_trigger",
              "prefer_hls",
              "playback_speed",
              "channel_zap_mapping",
              "decoder_mode",
              "renderer_mode",
              "stream_preference",
              "buffer_profile",
              "audio_output_mode",
              "aspect_ratio_mode",
              "auto_stream_recovery",
              "recovery_timeout_sec",
              "recovery_mode",
              "hdr_mode",
              "dolby_vision_mode",
              "display_refresh_match",
              "series_browse_layout",
              "vod_category_browse_layout",
              "cosmic_hero_idle_dock_enabled",
              "cosmic_hero_idle_dock_sec",
              "updated_at"},
             {accountId,
              flag(channelPreviewEnabled),
              std::string(toStored(lastChannelTrigger)),
              flag(preferHls),
              playbackSpeed,
              std::string(toStored(channelZapMapping)),
              std::string(toStored(decoderMode)),
              std::string(toStored(rendererMode)),
              stored(streamPreference),
              stored(bufferProfile),
              stored(audioOutputMode),
              stored(aspectRatioMode),
              flag(autoStreamRecovery),
              std::int64_t{data::seconds(recoveryTimeout)},
              stored(recoveryMode),
              stored(hdrMode),
              stored(dolbyVisionMode),
              stored(displayRefreshMatch),
              std::string(toStored(seriesBrowseLayout)),
              std::string(toStored(vodCategoryBrowseLayout)),
              flag(cosmicHeroIdleDockEnabled),
              cosmicHeroIdleDockSec,
              clock.nowMs()});
}

// An unset change keeps the current value. A change set to false is still a set one, so
// `preferHls` given as false does turn it off.
TvExperienceSettings TvExperienceSettings::copyWith(Changes c) const {
  // The copy is built field by field and not from *this, so a field missing from this list would
  // fall back to its default in each copy and lose the user's choice.
  return TvExperienceSettings{
      .channelPreviewEnabled = c.channelPreviewEnabled.value_or(channelPreviewEnabled),
      .lastChannelTrigger = c.lastChannelTrigger.value_or(lastChannelTrigger),
      .preferHls = c.preferHls.value_or(preferHls),
      .playbackSpeed = c.playbackSpeed.value_or(playbackSpeed),
      .channelZapMapping = c.channelZapMapping.value_or(channelZapMapping),
      .decoderMode = c.decoderMode.value_or(decoderMode),
      .rendererMode = c.rendererMode.value_or(rendererMode),
      .streamPreference = c.streamPreference.value_or(streamPreference),
      .bufferProfile = c.bufferProfile.value_or(bufferProfile),
      .audioOutputMode = c.audioOutputMode.value_or(audioOutputMode),
      .aspectRatioMode = c.aspectRatioMode.value_or(aspectRatioMode),
      .autoStreamRecovery = c.autoStreamRecovery.value_or(autoStreamRecovery),
      .recoveryTimeout = c.recoveryTimeout.value_or(recoveryTimeout),
      .recoveryMode = c.recoveryMode.value_or(recoveryMode),
      .hdrMode = c.hdrMode.value_or(hdrMode),
      .dolbyVisionMode = c.dolbyVisionMode.value_or(dolbyVisionMode),
      .displayRefreshMatch = c.displayRefreshMatch.value_or(displayRefreshMatch),
      .seriesBrowseLayout = c.seriesBrowseLayout.value_or(seriesBrowseLayout),
      .vodCategoryBrowseLayout = c.vodCategoryBrowseLayout.value_or(vodCategoryBrowseLayout),
      .cosmicHeroIdleDockEnabled = c.cosmicHeroIdleDockEnabled.value_or(cosmicHeroIdleDockEnabled),
      .cosmicHeroIdleDockSec = cosmicHeroIdleDockSec,
  };
}

}  // namespace tarvio::data
