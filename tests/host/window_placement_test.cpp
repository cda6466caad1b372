/*
 * Checks the DPI scaling of window origin and size.
 */
#include "host/window_placement.h"

#include <gtest/gtest.h>

namespace tarvio::host {
namespace {

TEST(WindowPlacement, ScalesOriginAndSizeByTheDpiCuttingFractions) {
  struct Case {
    unsigned dpi;
    WindowPlacement expected;
  };
  // At 120 the factor is 1.25, so 10 gives 12.5, cut to 12; at 168 it gives 17.5, cut to 17.
  const Case cases[] = {
      {96, {10, 10, 1280, 720}},
      {144, {15, 15, 1920, 1080}},
      {168, {17, 17, 2240, 1260}},
      {120, {12, 12, 1600, 900}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    EXPECT_EQ(scaledPlacement(10, 10, 1280, 720, c.dpi), c.expected);
  }
}

}  // namespace
}  // namespace tarvio::host
