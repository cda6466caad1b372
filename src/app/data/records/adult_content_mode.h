#pragma once

#include <optional>
#include <string_view>

namespace tarvio::data {

// How parental control treats adult content: not offered at all, or offered behind the PIN.
// Stored by member name.
enum class AdultContentMode { hide, pin };

inline constexpr AdultContentMode kAdultContentModes[] = {AdultContentMode::hide,
                                                          AdultContentMode::pin};

std::string_view adultContentModeName(AdultContentMode mode);
// pin for exactly "pin"; hide for anything else, none included.
AdultContentMode adultContentModeFromDb(std::optional<std::string_view> text);

}  // namespace tarvio::data
