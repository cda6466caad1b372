/*
 * Turns a genre row into its lane's integer, or -1 without one.
 */
#include "home/home_lane_names.h"

namespace tarvio::home {

int HomeLaneNames::genreBrowse(int row) {
  const auto lane = genreBrowseLane(row);
  return lane ? static_cast<int>(*lane) : -1;
}

}  // namespace tarvio::home
