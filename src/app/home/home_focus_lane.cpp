/*
 * Converts between integers, genre row numbers and lanes by plain arithmetic on the enum. This
 * holds only while the genre lanes are declared in one unbroken run and the last of them closes
 * the enum.
 */
#include "home/home_focus_lane.h"

namespace tarvio::home {

const std::array<HomeFocusLane, kGenreBrowseLaneCount>& genreBrowseLanes() {
  static const auto lanes = [] {
    std::array<HomeFocusLane, kGenreBrowseLaneCount> all{};
    for (int row = 0; row < kGenreBrowseLaneCount; ++row) {
      all[static_cast<std::size_t>(row)] =
          static_cast<HomeFocusLane>(static_cast<int>(HomeFocusLane::genreBrowse0) + row);
    }
    return all;
  }();
  return lanes;
}

std::optional<HomeFocusLane> genreBrowseLane(int row) {
  if (row < 0 || row >= kGenreBrowseLaneCount) return std::nullopt;
  return genreBrowseLanes()[static_cast<std::size_t>(row)];
}

bool isGenreBrowseLane(HomeFocusLane lane) {
  return lane >= HomeFocusLane::genreBrowse0 && lane <= HomeFocusLane::genreBrowse39;
}

bool isDockLane(HomeFocusLane lane) {
  return lane == HomeFocusLane::topChannels || lane == HomeFocusLane::lastActivity;
}

std::optional<HomeFocusLane> homeFocusLaneFromInt(int value) {
  // Values 0 to 54 pass: fifteen named lanes, then forty genre lanes, so 15 gives genreBrowse0.
  // The -1 that stands for no lane gives none.
  if (value < 0 || value >= kHomeFocusLaneCount) return std::nullopt;
  return static_cast<HomeFocusLane>(value);
}

}  // namespace tarvio::home
