#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include <QString>

#include "data/options/playback_options.h"
#include "playback/app_video_controller.h"

namespace tarvio::playback {

// Bridges to another platform's native video pipeline. This platform has none: every operation
// completes at once with the answer that callers read as "feature unavailable".

// An audio or subtitle track of a native pipeline.
struct NativeTrackInfo {
  QString id;
  QString language;
  QString label;
  bool selected = false;
  bool operator==(const NativeTrackInfo&) const = default;
};
using AudioTrackInfo = NativeTrackInfo;
using SubtitleTrackInfo = NativeTrackInfo;

struct VideoPipelineDiagnostics {
  QString decoder;
  QString surface;
  bool operator==(const VideoPipelineDiagnostics&) const = default;
};

class AudioPlaybackNative {
 public:
  static QCoro::Task<std::vector<AudioTrackInfo>> listTracks(std::int64_t playerId);
  // Not ok, not verified, no notes.
  static QCoro::Task<AudioPlaybackEnsureResult> ensureForPlayer(std::int64_t playerId);
  static QCoro::Task<void> clearForPlayer(std::int64_t playerId);
};

class SubtitlePlaybackNative {
 public:
  static QCoro::Task<std::vector<SubtitleTrackInfo>> listTracks(std::int64_t playerId);
  static QCoro::Task<bool> disable(std::int64_t playerId);
};

class VideoPlaybackNative {
 public:
  static QCoro::Task<std::optional<VideoPipelineDiagnostics>> fetchDiagnostics(
      std::int64_t playerId = 0);
};

// Hands the session's buffer profile to the native pipeline before a player is built. Changes no
// libmpv setting: libmpv's cache settings apply unchanged.
QCoro::Task<void> configurePlaybackBufferForSession(data::BufferProfile profile,
                                                    bool isLive = false);

}  // namespace tarvio::playback
