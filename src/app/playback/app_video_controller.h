#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>

#include "playback/app_video_value.h"

namespace tarvio::playback {

class MpvPlayer;

// Header name and value, in the order given.
using HttpHeaders = std::vector<std::pair<QString, QString>>;

// The answer of an audio-output check.
struct AudioPlaybackEnsureResult {
  bool ok = false;
  bool verified = false;
  QStringList notes;
  bool operator==(const AudioPlaybackEnsureResult&) const = default;
};

class AppVideoController;

struct NetworkUrlOptions {
  // true: release every other player first; false: every other player except keepDuringRelease.
  bool releaseExistingPlayers = true;
  std::shared_ptr<AppVideoController> keepDuringRelease;
  // Live channels and channel previews: low latency, short cache.
  bool desktopLivePlayback = false;
  // Accepted for callers written for another platform's player; no effect here.
  bool legacyExoPlayback = false;
  bool applyNativePipeline = true;
  bool mixWithOthers = false;
  std::optional<QString> androidViewType;
};

// The one player interface of the program. A controller comes from a factory opened and paused,
// not yet initialised, and tracked by PlaybackConnectionRegistry. Its creator owns it and
// disposes it; the registry may dispose it earlier when another player opens. Listeners hear of
// initialisation, of a known picture size and its changes, and of errors; play state, position
// and duration are read from value().
//
// Thread: UI thread only. Operations may interleave; after any await, check isDisposed() before
// using a controller again: engine operations on a disposed one fail with PlayerDisposedError.
class AppVideoController {
 public:
  using ListenerId = std::uint64_t;

  virtual ~AppVideoController() = default;

  // Opens an http or https address with its headers (callers give at least User-Agent).
  // Refuses (std::invalid_argument) any other kind of address, a header name that is not an
  // HTTP token, and a header value holding CR, LF or NUL; engine failures throw MpvError.
  static QCoro::Task<std::shared_ptr<AppVideoController>> networkUrl(
      bool isHls, HttpHeaders headers, QString uri, NetworkUrlOptions options = {});
  // Opens a local file the program wrote itself, by its absolute path.
  static QCoro::Task<std::shared_ptr<AppVideoController>> filePath(QString path);

  // Always true here: every player is a libmpv player.
  static QCoro::Task<bool> useMpvEngine();
  static QCoro::Task<bool> isAndroidPhone();
  // "PlatformException(code=…, message=…[, details=…])" for the attempt history.
  static QString formatPlatformException(const QString& code, const QString& message,
                                         const std::optional<QString>& details);

  // Starts publishing the engine state; completes at once, without waiting for the stream.
  virtual QCoro::Task<void> initialize() = 0;
  // Unpauses; the volume stays as it is (callers that want full volume set it first).
  virtual QCoro::Task<void> play() = 0;
  virtual QCoro::Task<void> pause() = 0;
  virtual QCoro::Task<void> seekTo(std::chrono::milliseconds position) = 0;
  // 0 (silent) to 1 (full).
  virtual QCoro::Task<void> setVolume(double volume) = 0;
  // Fails with std::invalid_argument, changing nothing, when the rate is not above 0.
  virtual QCoro::Task<void> setPlaybackSpeed(double rate) = 0;

  // A listener added twice is called twice; each registration has its own id.
  virtual ListenerId addListener(std::function<void()> listener) = 0;
  virtual void removeListener(ListenerId id) = 0;

  virtual AppVideoValue value() const = 0;
  virtual bool isDisposed() const = 0;
  // The engine has opened the media (its tracks are known); a start waits for it, since
  // initialize() does not.
  virtual bool hasOpenedMedia() const { return value().isInitialized; }
  // The media played to its end (or a live stream ended).
  virtual bool hasReachedEnd() const { return false; }
  // After dispose(): the engine has closed its stream connection.
  virtual bool hasClosedStream() const { return isDisposed(); }
  // The engine behind the controller, for surfaces, statistics, first-frame wait and watchdog;
  // it stays readable (though disposed) for as long as the controller exists.
  virtual MpvPlayer* mpvPlayer() const = 0;
  virtual bool usesPlatformView() const { return false; }
  virtual QCoro::Task<AudioPlaybackEnsureResult> ensureAudioOutput() = 0;
  virtual QCoro::Task<void> prepareTvFullscreenHandoff() { co_return; }
  // Runs once: untracks the controller, ends its engine subscriptions, disposes the engine.
  virtual QCoro::Task<void> dispose() = 0;
};

}  // namespace tarvio::playback
