#pragma once

#include <optional>
#include <string_view>

namespace tarvio::data {

// Which User-Agent header every panel request and every player sends. Stored by member name;
// `automatic` is stored as "auto" (a C++ keyword cannot be a member name).
enum class UserAgentMode { automatic, tivimate, exoPlayer, vlc, custom };

// The stored text of a mode: "auto", "tivimate", "exoPlayer", "vlc", "custom".
std::string_view storageName(UserAgentMode mode);
// The mode whose stored text equals the text exactly (case-sensitive); automatic for none, the
// empty text and every unknown text.
UserAgentMode userAgentModeFromStorage(std::optional<std::string_view> text);

}  // namespace tarvio::data
