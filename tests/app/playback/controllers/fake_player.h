#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "fake_timeline.h"
#include "playback/app_video_controller.h"
#include "playback/controllers/player_factory.h"

namespace tarvio::playback::testing {

// How a scripted player behaves, in milliseconds after the factory opened it.
struct FakePlayerScript {
  std::optional<std::int64_t> opensAfterMs = 100;    // none: the media never opens
  std::optional<std::int64_t> pictureAfterMs = 300;  // none: never a picture
  std::optional<QString> errorText;                  // reported at the open time instead
  bool endsAtOpen = false;                           // the stream ends as it opens
  std::int64_t durationMs = 0;
  std::int64_t disposeTakesMs = 0;  // dispose() completes this long after it was asked
};

// A player on the fake timeline that does what its script says and notes what it was asked.
class FakePlayer final : public AppVideoController {
 public:
  FakePlayer(FakeTimeline& timeline, FakePlayerScript script, bool isHls, HttpHeaders headers,
             QString uri, NetworkUrlOptions options);

  const bool isHls;
  const HttpHeaders headers;
  const QString uri;
  const NetworkUrlOptions options;
  const std::int64_t openedAt;
  std::optional<std::int64_t> disposedAt;
  // "initialize", "play", "pause", "volume 0", "seek 60000", "dispose", in order.
  QStringList calls;
  double volume = 1;

  QCoro::Task<void> initialize() override;
  QCoro::Task<void> play() override;
  QCoro::Task<void> pause() override;
  QCoro::Task<void> seekTo(std::chrono::milliseconds position) override;
  QCoro::Task<void> setVolume(double volume) override;
  QCoro::Task<void> setPlaybackSpeed(double rate) override;
  ListenerId addListener(std::function<void()> listener) override;
  void removeListener(ListenerId id) override;
  AppVideoValue value() const override;
  bool isDisposed() const override { return disposedAt.has_value(); }
  MpvPlayer* mpvPlayer() const override { return nullptr; }
  bool hasOpenedMedia() const override;
  bool hasReachedEnd() const override;
  QCoro::Task<AudioPlaybackEnsureResult> ensureAudioOutput() override;
  QCoro::Task<void> dispose() override;

  bool isPlaying() const { return m_playing; }
  std::int64_t positionMs() const;

 private:
  bool reached(std::optional<std::int64_t> afterMs) const;
  void notify();

  FakeTimeline& m_timeline;
  FakePlayerScript m_script;
  bool m_initialized = false;
  bool m_playing = false;
  std::int64_t m_positionBase = 0;
  std::int64_t m_playingSince = 0;
  std::vector<std::pair<ListenerId, std::function<void()>>> m_listeners;
  ListenerId m_lastListener = 0;
};

// The player factory of the fake timeline: releases the other players through the real
// PlaybackConnectionRegistry as the real factories do, answers after `openDelay` and keeps
// every player it made.
class FakePlayers {
 public:
  explicit FakePlayers(FakeTimeline& timeline) : m_timeline(timeline) {}

  // Chooses the script per address; the default script plays.
  std::function<FakePlayerScript(const QString& uri)> script;
  // How long the factory takes to answer, per address; none: at once.
  std::function<std::chrono::milliseconds(const QString& uri)> openDelay;
  std::vector<std::shared_ptr<FakePlayer>> opened;

  PlayerFactory factory();
  // Players not disposed now.
  int alive() const;

 private:
  FakeTimeline& m_timeline;
};

}  // namespace tarvio::playback::testing
