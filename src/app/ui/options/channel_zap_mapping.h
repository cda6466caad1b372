#pragma once

#include <optional>
#include <string_view>

namespace tarvio::ui {

// Direction of the channel up and down keys in the player.
enum class ChannelZapMapping { standard, inverted };

inline constexpr ChannelZapMapping kChannelZapMappings[] = {ChannelZapMapping::standard,
                                                            ChannelZapMapping::inverted};

// "standard", "inverted".
std::string_view channelZapMappingToDb(ChannelZapMapping mapping);
// standard for exactly "standard"; inverted for anything else, including none.
ChannelZapMapping channelZapMappingFromDb(std::optional<std::string_view> text);

}  // namespace tarvio::ui
