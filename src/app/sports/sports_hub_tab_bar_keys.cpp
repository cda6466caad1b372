/*
 * Turns a key pressed on the tab bar into an action and changes nothing itself; the caller carries
 * out the choice, the refresh and the focus move. Left and Right walk the tabs with the refresh
 * button after the last one, and moving onto a tab by them also chooses it.
 */
#include "sports/sports_hub_tab_bar_keys.h"

#include <algorithm>

#include "ui/keys/fire_tv_keys.h"

namespace tarvio::sports {

using ui::TvKey;

// The enum's values serve as indices, so they must run from 0 in tab order. Input is clamped: -1
// gives the first tab, 9 the last.
frame::SportsHubTab SportsHubTabBarKeys::tabAt(int index) {
  return static_cast<frame::SportsHubTab>(std::clamp(index, 0, kTabCount - 1));
}

int SportsHubTabBarKeys::indexOf(frame::SportsHubTab tab) {
  const int index = static_cast<int>(tab);
  return index >= 0 && index < kTabCount ? index : -1;
}

SportsHubTabBarAction SportsHubTabBarKeys::onTab(int index, TvKey key) {
  SportsHubTabBarAction action;
  if (ui::FireTvKeys::isOkSelect(key) || key == TvKey::space) {
    action.handled = true;
    action.choose = tabAt(index);
    return action;
  }
  switch (key) {
    case TvKey::arrowLeft:
      // On tab 0 Left gets the default action, so the caller can pass the key on.
      if (index > 0) {
        action = {.handled = true, .choose = tabAt(index - 1), .focus = index - 1};
      }
      break;
    case TvKey::arrowRight:
      if (index < kTabCount - 1) {
        action = {.handled = true, .choose = tabAt(index + 1), .focus = index + 1};
      } else {
        // No tab is chosen here, so the last one stays selected.
        action = {.handled = true, .focus = SportsHubTabBarAction::kRefreshButton};
      }
      break;
    case TvKey::arrowDown:
      action = {.handled = true, .moveDown = true};
      break;
    case TvKey::arrowUp:
      action = {.handled = true, .focus = SportsHubTabBarAction::kRefreshButton};
      break;
    default:
      break;
  }
  return action;
}

SportsHubTabBarAction SportsHubTabBarKeys::onRefresh(int selectedIndex, TvKey key) {
  if (ui::FireTvKeys::isOkSelect(key) || key == TvKey::space) {
    return {.handled = true, .refresh = true};
  }
  switch (key) {
    case TvKey::arrowDown:
      // The clamp turns indexOf's -1 into tab 0.
      return {.handled = true, .focus = std::clamp(selectedIndex, 0, kTabCount - 1)};
    case TvKey::arrowLeft:
      return {.handled = true, .choose = frame::SportsHubTab::standings, .focus = kTabCount - 1};
    case TvKey::arrowUp:
      // Up is consumed without effect.
      return {.handled = true};
    default:
      return {};
  }
}

}  // namespace tarvio::sports
