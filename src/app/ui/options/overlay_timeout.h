#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace tarvio::ui {

// Time after which the player overlay hides: 3 s, 5 s, 10 s, or never.
enum class OverlayTimeout { sec3, sec5, sec10, never };

inline constexpr OverlayTimeout kOverlayTimeouts[] = {OverlayTimeout::sec3, OverlayTimeout::sec5,
                                                      OverlayTimeout::sec10, OverlayTimeout::never};

// "3", "5", "10", "never".
std::string_view overlayTimeoutToDb(OverlayTimeout timeout);
// Exact comparison; any other text, or none, reads as sec3 (not the default sec5).
OverlayTimeout overlayTimeoutFromDb(std::optional<std::string_view> text);
// The hide delay; none for never.
std::optional<std::chrono::seconds> overlayTimeoutDelay(OverlayTimeout timeout);

}  // namespace tarvio::ui
