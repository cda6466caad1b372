#pragma once

#include <optional>

#include "data/options/playback_options.h"

namespace tarvio::playback {

// The buffer profile the next player opens with. The native pipeline it serves does not exist
// on this platform, so nothing reads the cached buffer settings beyond keeping them consistent.
// UI thread only.
class PlaybackBufferNative {
 public:
  static PlaybackBufferNative& instance();

  // The profile for the next player; drops the cached buffer settings so they are worked out again.
  void setPendingProfile(data::BufferProfile profile);
  std::optional<data::BufferProfile> pendingProfile() const { return m_pending; }
  // The profile the cached buffer settings were worked out for; none once dropped.
  std::optional<data::BufferProfile> cachedSpecProfile() const { return m_cachedFor; }
  // Works the buffer settings out for the pending profile (the native step: no effect here).
  void applyNative();

 private:
  std::optional<data::BufferProfile> m_pending;
  std::optional<data::BufferProfile> m_cachedFor;
};

}  // namespace tarvio::playback
