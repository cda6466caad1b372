/*
 * Compares the reported monitors with Qt's own screen list and the known test display, expecting
 * exactly one primary entry.
 */
#include "plugins/screen_info/screen_info.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

namespace tarvio::plugins {
namespace {

// The test's X server has one screen of 1280 x 800.
TEST(ScreenInfo, ListsTheMonitorsWithTheirGeometry) {
  const std::vector<ScreenGeometry> screens = ScreenInfo().screens();
  ASSERT_EQ(screens.size(), static_cast<std::size_t>(QGuiApplication::screens().size()));
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(std::count_if(screens.begin(), screens.end(), [](const auto& s) { return s.primary; }),
            1);
  const auto primary =
      std::find_if(screens.begin(), screens.end(), [](const auto& s) { return s.primary; });
  EXPECT_EQ(primary->geometry, QRect(0, 0, 1280, 800));
  // The available area can be smaller than the full geometry, for example where a panel takes
  // space, so containment is checked and not equality.
  EXPECT_TRUE(primary->geometry.contains(primary->available));
  EXPECT_GT(primary->devicePixelRatio, 0);
}

}  // namespace
}  // namespace tarvio::plugins
