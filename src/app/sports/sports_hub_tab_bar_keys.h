#pragma once

#include <optional>

#include "frame/sports/sport_hub_return_providers.h"
#include "ui/keys/tv_key.h"

namespace tarvio::sports {

// What one key-down on the hub's tab bar does: the tab to choose, where the focus goes, and
// whether the key ends there.
struct SportsHubTabBarAction {
  static constexpr int kStay = -1;
  static constexpr int kRefreshButton = 4;

  bool handled = false;
  std::optional<frame::SportsHubTab> choose{};
  int focus = kStay;  // a tab button 0 to 3, the refresh button, or kStay
  bool moveDown = false;
  bool refresh = false;

  bool operator==(const SportsHubTabBarAction&) const = default;
};

// The key tables of the four tab buttons and the refresh button.
class SportsHubTabBarKeys {
 public:
  static constexpr int kTabCount = 4;

  // Key `key` on tab button `index` (0 to 3).
  static SportsHubTabBarAction onTab(int index, ui::TvKey key);
  // Key `key` on the refresh button while tab `selectedIndex` is selected (−1: none of the four).
  static SportsHubTabBarAction onRefresh(int selectedIndex, ui::TvKey key);
  static frame::SportsHubTab tabAt(int index);
  static int indexOf(frame::SportsHubTab tab);
};

}  // namespace tarvio::sports
