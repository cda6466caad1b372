#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include <QObject>

#include "playback/app_video_controller.h"
#include "playback/controllers/controller_runtime.h"
#include "playback/trailers/companion_audio_player.h"
#include "playback/trailers/playable_trailer_resolver.h"
#include "support/state/change_notifier.h"

namespace tarvio::playback {

struct TrailerPreviewOptions {
  bool companionAudio = true;  // a separate audio address plays on a companion player
  ControllerRuntime runtime;
  CompanionAudioFactory companions;  // none: CompanionAudioPlayer over libmpv
  std::chrono::milliseconds resolveTimeout = std::chrono::seconds(10);
  std::chrono::milliseconds openTimeout = std::chrono::seconds(14);
};

// The hero trailer of the home screen over the one player: resolves the title's trailer, never
// starts over live, movie or radio playback, takes over from the channel preview, plays a
// silent picture with a companion audio player, and ends with its media. Of quick successive
// starts only the last one shows. Made with create() and held in a shared_ptr. UI thread only.
class TrailerPreviewController : public support::state::ChangeNotifier,
                                 public std::enable_shared_from_this<TrailerPreviewController> {
 public:
  static constexpr int kFailuresBeforeReset = 3;
  static constexpr std::chrono::milliseconds kEndMargin{800};

  // resolver null: the controller makes one over the key cache and client and owns it.
  static std::shared_ptr<TrailerPreviewController> create(
      std::shared_ptr<PlayableTrailerResolver> resolver, TrailerPreviewOptions options = {});
  ~TrailerPreviewController() override;

  // An empty video address resolves the request here.
  QCoro::Task<void> playNow(PlayableTrailerRequest request, std::optional<std::string> audioUrl,
                            std::string videoUrl);
  QCoro::Task<void> cancelPreview();
  void dispose();

  const std::optional<PlayableTrailerRequest>& request() const { return m_request; }
  bool loading() const { return m_loading; }
  bool playing() const { return m_playing; }
  bool failed() const { return m_failed; }
  bool ended() const { return m_ended; }
  const std::shared_ptr<AppVideoController>& attachedPlayer() const { return m_attached; }
  const std::shared_ptr<CompanionAudioPlayer>& companionAudio() const { return m_companion; }
  int consecutiveFailures() const { return m_failures; }

 private:
  TrailerPreviewController(std::shared_ptr<PlayableTrailerResolver> resolver,
                           TrailerPreviewOptions options);

  GlobalPlaybackGate& gate() const { return m_options.runtime.playbackGate(); }
  bool playbackHoldsGate() const;
  QCoro::Task<void> runStart(PlayableTrailerRequest request, std::uint64_t generation,
                             std::optional<std::string> audioUrl, std::string videoUrl);
  QCoro::Task<void> handoffFromPreviousTrailer();
  QCoro::Task<void> abortInFlight();
  QCoro::Task<void> stop();
  QCoro::Task<void> retire(std::shared_ptr<AppVideoController> player);
  QCoro::Task<void> retireEnded(std::shared_ptr<AppVideoController> player);
  void stopCompanionAudio();
  void attach(std::shared_ptr<AppVideoController> player);
  void detachListener();
  void checkPlaybackEnd();

  std::shared_ptr<PlayableTrailerResolver> m_resolver;
  TrailerPreviewOptions m_options;
  std::optional<PlayableTrailerRequest> m_request;
  bool m_loading = false;
  bool m_playing = false;
  bool m_failed = false;
  bool m_ended = false;
  bool m_disposed = false;
  bool m_ownsResolver = false;
  std::shared_ptr<AppVideoController> m_attached;
  std::shared_ptr<AppVideoController> m_pending;
  std::shared_ptr<CompanionAudioPlayer> m_companion;
  QMetaObject::Connection m_positionWatch;
  std::uint64_t m_generation = 0;
  std::uint64_t m_audioGeneration = 0;
  int m_failures = 0;
};

}  // namespace tarvio::playback
