#pragma once

#include <optional>
#include <string_view>

namespace tarvio::data {

// The video decoder choice. `automatic` is stored as "auto", the others by member name.
enum class DecoderMode { automatic, hardware, software };

inline constexpr DecoderMode kDecoderModes[] = {DecoderMode::automatic, DecoderMode::hardware,
                                                DecoderMode::software};

// "auto", "hardware", "software".
std::string_view decoderModeToDb(DecoderMode mode);
// Exact comparison; any other text, or none, reads as automatic.
DecoderMode decoderModeFromDb(std::optional<std::string_view> text);

}  // namespace tarvio::data
