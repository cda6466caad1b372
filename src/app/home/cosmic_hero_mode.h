#pragma once

namespace tarvio::home {

// What the cinematic hero shows: the nebula alone, the focused cover's backdrop and texts, or
// the running preview of a focused channel.
enum class CosmicHeroMode { idle, coverBackdrop, livePreview };

}  // namespace tarvio::home
