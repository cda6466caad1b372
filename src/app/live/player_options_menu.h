#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QString>
#include <QStringList>

#include "catalogue/live_channel_group_service.h"
#include "catalogue/live_quality_tier.h"
#include "data/options/playback_options.h"
#include "data/records/live_stream.h"
#include "live/player_menu_context.h"
#include "live/player_option_item.h"

namespace tarvio::playback {
class AppVideoController;
class PlayerStatsMonitor;
}  // namespace tarvio::playback

namespace tarvio::live {

// The players' options: the live player's list with the entries every player shares, and the
// small sheets some entries open (stream quality, HDR mode, decoder information) or the message
// bar where this platform's player has nothing to offer (audio and subtitle tracks). Lists are
// built fresh each time, so they show the state of that moment. UI thread only.
class PlayerOptionsMenu {
 public:
  using SwitchQuality = std::function<void(std::optional<catalogue::LiveQualityTier>)>;

  struct Live {
    // The list's channel, else the playing one.
    std::optional<data::LiveStream> stream;
    catalogue::LiveChannelGroupService::GroupPtr channelGroup;
    std::shared_ptr<playback::AppVideoController> controller;
    const playback::PlayerStatsMonitor* statsMonitor = nullptr;
    QString qualityLabel;
    bool audioOnly = false;
    bool diagnosticsShown = false;
    SwitchQuality onSwitchQuality;
    std::function<void()> onOpenChannelList;
    std::function<void()> onOpenArchive;
    std::function<void()> onOpenGuide;
    std::function<void()> onEditGuideTransparency;
    std::function<void()> onToggleAudioOnly;
    std::function<void(bool)> onDiagnosticsChanged;
    std::function<void()> onClosed;
  };

  struct Shared {
    std::shared_ptr<playback::AppVideoController> controller;
    const playback::PlayerStatsMonitor* statsMonitor = nullptr;
    bool diagnosticsShown = false;
    std::function<void(bool)> onDiagnosticsChanged;
  };

  static constexpr const char* kAudioTracksUnavailable =
      "Audio tracks: indisponibil pe această platformă";
  static constexpr const char* kSubtitlesUnavailable =
      "Subtitles: indisponibil pe această platformă";

  // The live player's entries, then the shared ones, as the panel would show them now.
  static std::vector<PlayerOptionItem> liveItems(const PlayerMenuContext& context,
                                                 const Live& live);
  // Shows the live player's panel; ends once it has closed, a chosen entry ran and onClosed ran.
  static QCoro::Task<void> showLive(PlayerMenuContext context, Live live);
  // `items` copied with the shared entries appended.
  static std::vector<PlayerOptionItem> buildOptions(const PlayerMenuContext& context,
                                                    std::vector<PlayerOptionItem> items,
                                                    const Shared& shared);

  // The subtitle entry's action, also the movie player's.
  static void showSubtitleTracks(const PlayerMenuContext& context,
                                 const std::shared_ptr<playback::AppVideoController>& controller);

  // The entries' sheets. A sheet closed without a choice changes nothing.
  static QCoro::Task<void> showStreamQuality(PlayerMenuContext context,
                                             catalogue::LiveChannelGroupService::GroupPtr group,
                                             SwitchQuality onSwitchQuality);
  static QCoro::Task<void> showHdrMode(PlayerMenuContext context);
  static void showAudioTracks(const PlayerMenuContext& context,
                              const std::shared_ptr<playback::AppVideoController>& controller);
  static void showDecoderInfo(const PlayerMenuContext& context,
                              const playback::PlayerStatsMonitor* statsMonitor);

  // The quality sheet's title and rows, and the row with the mark (none: not among the rows).
  struct QualityChoice {
    QString title;
    QStringList labels;
    std::optional<int> marked;
  };
  static QualityChoice qualityChoice(const PlayerMenuContext& context,
                                     const catalogue::LiveChannelGroup& group);

  // "HDR Auto", "HDR Off", "Force SDR".
  static QString hdrLabel(data::HdrPlaybackMode mode);
};

}  // namespace tarvio::live
