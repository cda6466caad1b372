#pragma once

#include <cstdint>
#include <optional>

#include "data/options/channel_zap_mapping.h"
#include "data/options/decoder_mode.h"
#include "data/options/last_channel_trigger.h"
#include "data/options/playback_options.h"
#include "data/options/renderer_mode.h"
#include "data/options/series_browse_layout.h"
#include "data/options/vod_category_browse_layout.h"
#include "support/sqlite/statement.h"
#include "support/time/clock.h"

namespace tarvio::data {

// One account's playback and TV choices: one row of tv_experience_settings. An account without
// a row has the defaults below.
struct TvExperienceSettings {
  bool channelPreviewEnabled = true;
  LastChannelTrigger lastChannelTrigger = LastChannelTrigger::longOk;
  bool preferHls = true;  // decides the live stream form while streamPreference is automatic
  double playbackSpeed = 1.0;
  data::ChannelZapMapping channelZapMapping = data::ChannelZapMapping::inverted;
  DecoderMode decoderMode = DecoderMode::automatic;
  RendererMode rendererMode = RendererMode::automatic;
  data::StreamPreference streamPreference = data::StreamPreference::automatic;
  data::BufferProfile bufferProfile = data::BufferProfile::automatic;
  data::AudioOutputMode audioOutputMode = data::AudioOutputMode::automatic;
  data::AspectRatioMode aspectRatioMode = data::AspectRatioMode::automatic;
  bool autoStreamRecovery = true;
  data::StreamRecoveryTimeout recoveryTimeout = data::StreamRecoveryTimeout::sec10;
  data::StreamRecoveryMode recoveryMode = data::StreamRecoveryMode::normal;
  data::HdrPlaybackMode hdrMode = data::HdrPlaybackMode::automatic;
  data::DolbyVisionMode dolbyVisionMode = data::DolbyVisionMode::automatic;
  data::DisplayRefreshMatchMode displayRefreshMatch = data::DisplayRefreshMatchMode::automatic;
  SeriesBrowseLayout seriesBrowseLayout = SeriesBrowseLayout::studio;
  VodCategoryBrowseLayout vodCategoryBrowseLayout = VodCategoryBrowseLayout::grid;
  bool cosmicHeroIdleDockEnabled = true;
  std::int64_t cosmicHeroIdleDockSec = 10;  // seconds; only ever read from the row

  // Fields to replace in copyWith; one left out keeps its value. The idle dock seconds are not
  // among them.
  struct Changes {
    std::optional<bool> channelPreviewEnabled{};
    std::optional<LastChannelTrigger> lastChannelTrigger{};
    std::optional<bool> preferHls{};
    std::optional<double> playbackSpeed{};
    std::optional<data::ChannelZapMapping> channelZapMapping{};
    std::optional<DecoderMode> decoderMode{};
    std::optional<RendererMode> rendererMode{};
    std::optional<data::StreamPreference> streamPreference{};
    std::optional<data::BufferProfile> bufferProfile{};
    std::optional<data::AudioOutputMode> audioOutputMode{};
    std::optional<data::AspectRatioMode> aspectRatioMode{};
    std::optional<bool> autoStreamRecovery{};
    std::optional<data::StreamRecoveryTimeout> recoveryTimeout{};
    std::optional<data::StreamRecoveryMode> recoveryMode{};
    std::optional<data::HdrPlaybackMode> hdrMode{};
    std::optional<data::DolbyVisionMode> dolbyVisionMode{};
    std::optional<data::DisplayRefreshMatchMode> displayRefreshMatch{};
    std::optional<SeriesBrowseLayout> seriesBrowseLayout{};
    std::optional<VodCategoryBrowseLayout> vodCategoryBrowseLayout{};
    std::optional<bool> cosmicHeroIdleDockEnabled{};
  };

  // A missing column reads as NULL; unknown stored texts read as the defaults; a value of the
  // wrong kind (text in an integer column, a number in a text column) throws SqliteTypeError.
  static TvExperienceSettings fromRow(const support::sqlite::Row& row);
  // The row to store, from account_id to updated_at (now); fromRow gives back an equal record.
  support::sqlite::Row toRow(std::int64_t accountId,
                             const support::Clock& clock = support::Clock::system()) const;
  TvExperienceSettings copyWith(Changes changes) const;

  bool operator==(const TvExperienceSettings&) const = default;
};

// The settings of an account without a row, and while no account is signed in.
inline const TvExperienceSettings kDefaultTvExperienceSettings{};

}  // namespace tarvio::data
