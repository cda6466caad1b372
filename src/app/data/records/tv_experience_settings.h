#pragma once

#include <cstdint>
#include <optional>

#include "data/records/decoder_mode.h"
#include "data/records/last_channel_trigger.h"
#include "data/records/renderer_mode.h"
#include "data/records/series_browse_layout.h"
#include "data/records/vod_category_browse_layout.h"
#include "playback/playback_options.h"
#include "support/sqlite/statement.h"
#include "support/time/clock.h"
#include "ui/options/channel_zap_mapping.h"

namespace tarvio::data {

// One account's playback and TV choices: one row of tv_experience_settings. An account without
// a row has the defaults below.
struct TvExperienceSettings {
  bool channelPreviewEnabled = true;
  LastChannelTrigger lastChannelTrigger = LastChannelTrigger::longOk;
  bool preferHls = true;  // decides the live stream form while streamPreference is automatic
  double playbackSpeed = 1.0;
  ui::ChannelZapMapping channelZapMapping = ui::ChannelZapMapping::inverted;
  DecoderMode decoderMode = DecoderMode::automatic;
  RendererMode rendererMode = RendererMode::automatic;
  playback::StreamPreference streamPreference = playback::StreamPreference::automatic;
  playback::BufferProfile bufferProfile = playback::BufferProfile::automatic;
  playback::AudioOutputMode audioOutputMode = playback::AudioOutputMode::automatic;
  playback::AspectRatioMode aspectRatioMode = playback::AspectRatioMode::automatic;
  bool autoStreamRecovery = true;
  playback::StreamRecoveryTimeout recoveryTimeout = playback::StreamRecoveryTimeout::sec10;
  playback::StreamRecoveryMode recoveryMode = playback::StreamRecoveryMode::normal;
  playback::HdrPlaybackMode hdrMode = playback::HdrPlaybackMode::automatic;
  playback::DolbyVisionMode dolbyVisionMode = playback::DolbyVisionMode::automatic;
  playback::DisplayRefreshMatchMode displayRefreshMatch =
      playback::DisplayRefreshMatchMode::automatic;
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
    std::optional<ui::ChannelZapMapping> channelZapMapping{};
    std::optional<DecoderMode> decoderMode{};
    std::optional<RendererMode> rendererMode{};
    std::optional<playback::StreamPreference> streamPreference{};
    std::optional<playback::BufferProfile> bufferProfile{};
    std::optional<playback::AudioOutputMode> audioOutputMode{};
    std::optional<playback::AspectRatioMode> aspectRatioMode{};
    std::optional<bool> autoStreamRecovery{};
    std::optional<playback::StreamRecoveryTimeout> recoveryTimeout{};
    std::optional<playback::StreamRecoveryMode> recoveryMode{};
    std::optional<playback::HdrPlaybackMode> hdrMode{};
    std::optional<playback::DolbyVisionMode> dolbyVisionMode{};
    std::optional<playback::DisplayRefreshMatchMode> displayRefreshMatch{};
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
