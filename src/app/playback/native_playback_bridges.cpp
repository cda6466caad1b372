/*
 * Gives empty, default or false answers and ignores the arguments; no body awaits anything, so
 * each task has already finished when the caller receives it.
 */
#include "playback/native_playback_bridges.h"

namespace tarvio::playback {

QCoro::Task<std::vector<AudioTrackInfo>> AudioPlaybackNative::listTracks(std::int64_t) {
  co_return std::vector<AudioTrackInfo>{};
}

QCoro::Task<AudioPlaybackEnsureResult> AudioPlaybackNative::ensureForPlayer(std::int64_t) {
  co_return AudioPlaybackEnsureResult{};
}

// The bare co_return is what makes this body a coroutine; without it the function would have to
// return a Task object itself.
QCoro::Task<void> AudioPlaybackNative::clearForPlayer(std::int64_t) { co_return; }

QCoro::Task<std::vector<SubtitleTrackInfo>> SubtitlePlaybackNative::listTracks(std::int64_t) {
  co_return std::vector<SubtitleTrackInfo>{};
}

QCoro::Task<bool> SubtitlePlaybackNative::disable(std::int64_t) { co_return false; }

QCoro::Task<std::optional<VideoPipelineDiagnostics>> VideoPlaybackNative::fetchDiagnostics(
    std::int64_t) {
  co_return std::nullopt;
}

QCoro::Task<void> configurePlaybackBufferForSession(data::BufferProfile, bool) { co_return; }

}  // namespace tarvio::playback
