#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "data/records/live_stream.h"
#include "data/records/playback_urls.h"
#include "playback/app_video_controller.h"
#include "playback/controllers/controller_runtime.h"
#include "playback/controllers/live_preview_handoff.h"
#include "support/state/change_notifier.h"

namespace tarvio::panel {
class UserAgentService;
}

namespace tarvio::catalogue {
class LiveChannelGroupService;
}

namespace tarvio::playback {

// How a screen wants its channel preview.
struct ChannelPreviewOptions {
  bool fastZapPreview = false;  // 60 ms between starts, no release of other players first
  bool fireTvDeferredAudio = false;
  bool mutePreviewAudio = false;
  // A pinned preview plays with sound; off: pinned only keeps it running (a muted preview stays
  // silent pinned too).
  bool soundWhenPinned = true;
  bool tsOnlyPreview = false;  // no HLS attempt after a failed transport-stream one
  // Picks the stream to play for a list row; none: the family's instant stream.
  std::function<std::optional<data::LiveStream>(const data::LiveStream&)> resolvePlaybackStream;
  ControllerRuntime runtime;  // its family index picks the instant stream
  // Cancels the movie prefetch when it holds the gate; none: the process-wide prefetch
  // service's cancel.
  std::function<QCoro::Task<void>()> cancelVodPrefetch;
};

// The small live picture of the focused channel row: starts once the focus rests, tries the
// transport stream then HLS, never starts over full-screen live, movie or radio playback, and can
// hand its running player to the full-screen live player. Made with create() (or
// createChannelPreview) and held in a shared_ptr; every running step keeps it alive.
//
// UI thread only.
class ChannelPreviewController : public support::state::ChangeNotifier,
                                 public std::enable_shared_from_this<ChannelPreviewController> {
 public:
  using Duration = std::chrono::milliseconds;

  static constexpr Duration kScheduleDelay{350};
  static constexpr Duration kStartGap{280};
  static constexpr Duration kFastStartGap{60};
  static constexpr Duration kHlsRetryDelay{200};
  static constexpr Duration kTsInitTimeout{14000};
  static constexpr Duration kHlsInitTimeout{10000};

  static std::shared_ptr<ChannelPreviewController> create(data::PlaybackUrls playbackUrls,
                                                          std::string userAgent,
                                                          ChannelPreviewOptions options = {});
  ~ChannelPreviewController() override;

  // Starts the row after `delay`, replacing a pending start; nothing when that row already
  // plays.
  void schedulePreview(const data::LiveStream& stream, Duration delay = kScheduleDelay);
  QCoro::Task<void> startPreviewNow(data::LiveStream stream);
  // Unless pinned (or forced): stops the preview and any start in flight.
  QCoro::Task<void> cancelPreview(bool force = false);
  QCoro::Task<void> maintainPinnedPlayback();
  // The running player of that row for the full-screen player, or none.
  std::optional<LivePreviewHandoff> takeHandoffFor(const data::LiveStream& stream);
  void dispose();

  const std::shared_ptr<AppVideoController>& controller() const { return m_controller; }
  const std::optional<data::LiveStream>& previewStream() const { return m_previewStream; }
  bool isStarting() const { return m_isStarting; }
  bool pinned() const { return m_pinned; }
  void setPinned(bool pinned) { m_pinned = pinned; }
  bool handedOff() const { return m_handedOff; }
  const std::string& userAgent() const { return m_userAgent; }
  std::uint64_t generation() const { return m_generation; }

 private:
  ChannelPreviewController(data::PlaybackUrls playbackUrls, std::string userAgent,
                           ChannelPreviewOptions options);
  // Whether the attached player plays with sound now.
  bool audible() const {
    return !m_options.mutePreviewAudio || (m_pinned && m_options.soundWhenPinned);
  }

  GlobalPlaybackGate& gate() const { return m_options.runtime.playbackGate(); }
  // Full-screen playback holds the gate: no preview starts, nothing is released.
  bool playbackHoldsGate() const;
  void cancelSchedule() { m_scheduleToken = 0; }
  QCoro::Task<void> startPreview(data::LiveStream stream);
  // How one format's attempt ended: only a failure is followed by the other format.
  enum class Attempt { started, failed, stopped };
  QCoro::Task<Attempt> tryPreviewFormat(std::uint64_t generation, data::LiveStream row,
                                        data::LiveStream toPlay, bool isHls);
  QCoro::Task<void> abortInFlight(bool releaseOthers);
  void attachController(std::shared_ptr<AppVideoController> player, data::LiveStream row);
  void detachListener();
  QCoro::Task<void> stopPreview(bool force = false);
  QCoro::Task<void> deferredPreviewAudio(std::shared_ptr<AppVideoController> player,
                                         std::uint64_t token);
  QCoro::Task<void> retireLater(std::shared_ptr<AppVideoController> player);

  data::PlaybackUrls m_playbackUrls;
  std::string m_userAgent;
  ChannelPreviewOptions m_options;
  std::shared_ptr<AppVideoController> m_controller;
  std::optional<data::LiveStream> m_controllerRow;  // the row the attached player shows
  std::shared_ptr<AppVideoController> m_pendingController;
  std::optional<data::LiveStream> m_previewStream;
  std::uint64_t m_scheduleToken = 0;
  std::uint64_t m_scheduleSeq = 0;
  bool m_isStarting = false;
  std::optional<AppVideoController::ListenerId> m_controllerListener;
  std::uint64_t m_audioToken = 0;
  std::uint64_t m_generation = 0;
  bool m_pinned = false;
  bool m_handedOff = false;
  bool m_disposed = false;
  std::optional<std::int64_t> m_lastStartAt;
};

// The factory the screens use: the User-Agent is the service's, else the product player's.
std::shared_ptr<ChannelPreviewController> createChannelPreview(
    panel::UserAgentService* userAgentService, data::PlaybackUrls playbackUrls,
    ChannelPreviewOptions options = {});

}  // namespace tarvio::playback
