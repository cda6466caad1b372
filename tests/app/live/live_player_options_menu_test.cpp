/*
 * Checks that the options menu starts hidden, shows once asked for, and hides again when told it
 * closed.
 */
#include "live/live_player_options_menu.h"

#include <gtest/gtest.h>

namespace tarvio::live {
namespace {

TEST(LivePlayerOptionsMenuTest, OpenFromTheAskUntilClosed) {
  LivePlayerOptionsMenu menu;
  EXPECT_FALSE(menu.visible());
  menu.show();
  EXPECT_TRUE(menu.visible());
  menu.closed();
  EXPECT_FALSE(menu.visible());
}

}  // namespace
}  // namespace tarvio::live
