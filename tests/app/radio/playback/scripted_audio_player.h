#pragma once

#include <memory>
#include <vector>

#include <QStringList>

#include "radio/playback/radio_audio_player.h"

namespace tarvio::radio::testing {

// What one scripted audio-only player was asked and where it stands.
struct ScriptedAudioRecord {
  QStringList calls;  // "source <url>", "resume", "pause", "stop", "dispose"
  RadioAudioState state = RadioAudioState::idle;
  std::function<void()> listener;
};

// Audio-only players that play (or, with `plays` false, stay idle) when resumed; each keeps
// its record here after the engine let it go.
class ScriptedAudioPlayers {
 public:
  bool plays = true;
  std::vector<std::shared_ptr<ScriptedAudioRecord>> made;

  RadioAudioPlayerFactory factory();
  int alive() const;
  // The stream of the last player ends, as an engine reports it.
  void endLast();
};

}  // namespace tarvio::radio::testing
