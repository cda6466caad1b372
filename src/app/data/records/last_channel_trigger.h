#pragma once

#include <optional>
#include <string_view>

namespace tarvio::data {

// Which long press in the live player jumps back to the previous channel.
enum class LastChannelTrigger { longOk, longBack };

inline constexpr LastChannelTrigger kLastChannelTriggers[] = {LastChannelTrigger::longOk,
                                                              LastChannelTrigger::longBack};

// "long_ok", "long_back".
std::string_view lastChannelTriggerToDb(LastChannelTrigger trigger);
// longBack for exactly "long_back"; longOk for anything else, none included.
LastChannelTrigger lastChannelTriggerFromDb(std::optional<std::string_view> text);

}  // namespace tarvio::data
