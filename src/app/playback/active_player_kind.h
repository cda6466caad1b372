#pragma once

#include <QString>

namespace tarvio::playback {

// The kinds of playback the gate arbitrates. Nobody claims vodPrefetch; it exists for the stop
// rules.
enum class ActivePlayerKind { none, live, livePreview, trailerPreview, vod, vodPrefetch, radio };

// The member name, for log lines.
QString kindName(ActivePlayerKind kind);

}  // namespace tarvio::playback
