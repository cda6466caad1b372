#include "live/live_player_options_menu.h"

#include <gtest/gtest.h>

namespace tarvio::live {
namespace {

// Today the options menu is whether it was asked for; its entries come next.
TEST(LivePlayerOptionsMenuTest, HiddenUntilAskedFor) {
  LivePlayerOptionsMenu menu;
  EXPECT_FALSE(menu.visible());
  menu.show();
  EXPECT_TRUE(menu.visible());
}

}  // namespace
}  // namespace tarvio::live
