/*
 * Keeps one shared pending buffer profile and copies it into the cached slot on apply; setting a
 * profile empties that slot.
 */
#include "playback/playback_buffer_native.h"

namespace tarvio::playback {

PlaybackBufferNative& PlaybackBufferNative::instance() {
  static PlaybackBufferNative native;
  return native;
}

void PlaybackBufferNative::setPendingProfile(data::BufferProfile profile) {
  m_pending = profile;
  m_cachedFor.reset();
}

void PlaybackBufferNative::applyNative() { m_cachedFor = m_pending; }

}  // namespace tarvio::playback
