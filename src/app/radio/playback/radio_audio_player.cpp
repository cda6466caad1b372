/*
 * Maps each audio state to a fixed lower-case word.
 */
#include "radio/playback/radio_audio_player.h"

namespace tarvio::radio {

QString radioAudioStateName(RadioAudioState state) {
  switch (state) {
    case RadioAudioState::idle:
      return QStringLiteral("idle");
    case RadioAudioState::playing:
      return QStringLiteral("playing");
    case RadioAudioState::paused:
      return QStringLiteral("paused");
    case RadioAudioState::stopped:
      return QStringLiteral("stopped");
    // The one word that differs from its enumerator.
    case RadioAudioState::ended:
      return QStringLiteral("completed");
    case RadioAudioState::failed:
      return QStringLiteral("failed");
    case RadioAudioState::disposed:
      return QStringLiteral("disposed");
  }
  // Reached only by a value outside the enum. With no default case, compilers can warn about an
  // enumerator left out above.
  return QStringLiteral("unknown");
}

}  // namespace tarvio::radio
