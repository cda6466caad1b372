/*
 * Converts the decoder choice to its stored text and back, with automatic as the fallback both
 * ways.
 */
#include "data/records/decoder_mode.h"

namespace tarvio::data {

std::string_view decoderModeToDb(DecoderMode mode) {
  switch (mode) {
    case DecoderMode::hardware:
      return "hardware";
    case DecoderMode::software:
      return "software";
    case DecoderMode::automatic:
      break;
  }
  return "auto";
}

DecoderMode decoderModeFromDb(std::optional<std::string_view> text) {
  // An empty optional equals no text, so it falls through to automatic.
  if (text == "hardware") return DecoderMode::hardware;
  if (text == "software") return DecoderMode::software;
  return DecoderMode::automatic;
}

}  // namespace tarvio::data
