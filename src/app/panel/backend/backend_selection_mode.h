#pragma once

#include <optional>
#include <string_view>

namespace tarvio::panel {

// Whether the active streaming backend is chosen by the selector or by the user. Stored as
// "auto" (member automatic: `auto` is a C++ keyword) or "manual".
enum class BackendSelectionMode { automatic, manual };

// manual for exactly "manual", automatic for anything else, none included.
BackendSelectionMode backendSelectionModeFromDb(std::optional<std::string_view> text);
std::string_view storageName(BackendSelectionMode mode);

}  // namespace tarvio::panel
