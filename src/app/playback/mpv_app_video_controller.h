#pragma once

#include <memory>
#include <vector>

#include <QMetaObject>

#include "playback/app_video_controller.h"
#include "playback/mpv_options.h"
#include "playback/mpv_player.h"

namespace tarvio::playback {

// The libmpv controller: a thin owner of one MpvPlayer. Created through the factories of
// AppVideoController, which release the other players first.
class MpvAppVideoController final : public AppVideoController {
 public:
  // Checks the address and headers, creates the player with the options of the mode and opens
  // the address paused. Throws std::invalid_argument for a refused address or header and
  // MpvError when libmpv fails.
  static QCoro::Task<std::shared_ptr<MpvAppVideoController>> create(PlayerMode mode,
                                                                    HttpHeaders headers,
                                                                    QString address);
  // The checks of create(), run by the factories before they release other players.
  static void checkOpenRequest(PlayerMode mode, const HttpHeaders& headers, const QString& address);
  ~MpvAppVideoController() override;

  QCoro::Task<void> initialize() override;
  QCoro::Task<void> play() override;
  QCoro::Task<void> pause() override;
  QCoro::Task<void> seekTo(std::chrono::milliseconds position) override;
  QCoro::Task<void> setVolume(double volume) override;
  QCoro::Task<void> setPlaybackSpeed(double rate) override;
  ListenerId addListener(std::function<void()> listener) override;
  void removeListener(ListenerId id) override;
  AppVideoValue value() const override { return m_value; }
  bool isDisposed() const override { return m_disposed; }
  MpvPlayer* mpvPlayer() const override { return m_player.get(); }
  bool hasOpenedMedia() const override { return !m_player->state().tracks.empty(); }
  bool hasReachedEnd() const override { return m_player->state().completed; }
  bool hasClosedStream() const override { return m_disposed && m_player->hasClosedCore(); }
  QCoro::Task<AudioPlaybackEnsureResult> ensureAudioOutput() override;
  QCoro::Task<void> dispose() override;

 private:
  explicit MpvAppVideoController(std::unique_ptr<MpvPlayer> player);
  void disposeNow();
  void notify();
  // Keeps a width or height that is not above 0 from the previous value.
  void patchSize(double width, double height);

  std::unique_ptr<MpvPlayer> m_player;
  std::vector<std::pair<ListenerId, std::function<void()>>> m_listeners;
  ListenerId m_lastListenerId = 0;
  bool m_disposed = false;
  bool m_initialized = false;
  AppVideoValue m_value;
  std::vector<QMetaObject::Connection> m_subscriptions;
};

}  // namespace tarvio::playback
