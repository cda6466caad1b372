#pragma once

#include <optional>

#include <QString>

namespace tarvio::playback {

// The short name of an audio codec description ("E-AC-3 5.1" → "eac3", "mp4a.40.2" → "aac");
// none for no text, an empty text, "—" or "unknown".
std::optional<QString> shortAudioCodecName(const std::optional<QString>& text);

// "Audio: " + the short name, or "—" when there is none.
QString formatPlayerAudioCodecLabel(const std::optional<QString>& text);

}  // namespace tarvio::playback
