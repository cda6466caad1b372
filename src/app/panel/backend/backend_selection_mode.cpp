/*
 * Translates the selection mode to and from its stored text; unknown or absent text reads as
 * automatic instead of failing.
 */
#include "panel/backend/backend_selection_mode.h"

namespace tarvio::panel {

BackendSelectionMode backendSelectionModeFromDb(std::optional<std::string_view> text) {
  return text == "manual" ? BackendSelectionMode::manual : BackendSelectionMode::automatic;
}

std::string_view storageName(BackendSelectionMode mode) {
  return mode == BackendSelectionMode::manual ? "manual" : "auto";
}

}  // namespace tarvio::panel
