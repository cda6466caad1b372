/*
 * Converts the list mode to its stored name and back, with compact as the fallback for unknown
 * names.
 */
#include "data/records/live_list_mode.h"

namespace tarvio::data {

std::string_view liveListModeName(LiveListMode mode) {
  return mode == LiveListMode::normal ? "normal" : "compact";
}

LiveListMode liveListModeFromName(std::string_view name) {
  return name == "normal" ? LiveListMode::normal : LiveListMode::compact;
}

}  // namespace tarvio::data
