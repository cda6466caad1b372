#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvio::data {

// How long an entered parental PIN stays valid: `always` asks each time (an unlock lasts one
// access), the others keep an unlock for 5, 15 or 60 minutes. Stored as the number of minutes.
enum class PinTimeout { always, minutes5, minutes15, minutes60 };

inline constexpr PinTimeout kPinTimeouts[] = {PinTimeout::always, PinTimeout::minutes5,
                                              PinTimeout::minutes15, PinTimeout::minutes60};

// 0, 5, 15 or 60.
int pinTimeoutMinutes(PinTimeout timeout);
// 5, 15 and 60 give their member; any other value, and none, give always.
PinTimeout pinTimeoutFromMinutes(std::optional<std::int64_t> minutes);
// "always", "minutes5", "minutes15", "minutes60".
std::string_view pinTimeoutName(PinTimeout timeout);

}  // namespace tarvio::data
