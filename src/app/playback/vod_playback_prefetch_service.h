#pragma once

#include <cstdint>
#include <optional>

namespace tarvio::playback {

class GlobalPlaybackGate;

// A movie start a detail screen has prepared ahead of the player screen.
struct VodPlaybackPrefetch {
  std::int64_t streamId = 0;
  bool operator==(const VodPlaybackPrefetch&) const = default;
};

// The one pending VOD prefetch of the process. Every other kind of playback cancels it before it
// starts (through the gate's stop callback of the kind vodPrefetch), and so do the VOD player
// and series screens. Nothing starts a prefetch yet. UI thread only.
class VodPlaybackPrefetchService {
 public:
  static VodPlaybackPrefetchService& instance();

  // Clears the pending slot.
  void cancel();
  // For a detail screen that prepares a start.
  void setPending(VodPlaybackPrefetch prefetch) { m_pending = prefetch; }
  const std::optional<VodPlaybackPrefetch>& pending() const { return m_pending; }

 private:
  std::optional<VodPlaybackPrefetch> m_pending;
};

// Installs VodPlaybackPrefetchService::cancel as the gate's vodPrefetch stop callback; the shell
// calls it at start and the movie detail scope when it opens.
void registerVodPlaybackPrefetchStopCallback();
// The same on a given gate (tests).
void registerVodPlaybackPrefetchStopCallback(GlobalPlaybackGate& gate);

}  // namespace tarvio::playback
