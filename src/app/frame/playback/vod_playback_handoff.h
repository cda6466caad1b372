#pragma once

namespace tarvio::frame {

// The type of the VOD hand-over slot; nothing makes one yet, so the VOD player always opens its
// own player.
struct VodPlaybackHandoff {};

}  // namespace tarvio::frame
