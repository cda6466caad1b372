#pragma once

#include <string_view>

namespace tarvio::support::text {

// Text order in which runs of ASCII digits compare by their value ("event 2" before "event 10",
// "ch 007" beside "ch 7"); everything else by its bytes. Equal values with a different number
// of leading zeros fall back to the bytes, so the order stays strict.
bool naturalLess(std::string_view a, std::string_view b);

}  // namespace tarvio::support::text
