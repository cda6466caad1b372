/*
 * Checks a layer that turns vertical drags into brightness changes and shows the level for a
 * while. Drags go in through dragStep(), the result is read from the shared brightness control,
 * and time passes through ManualTimers, so the hide delay is tested to the millisecond. The layer
 * starts disabled, so tests that expect an effect enable it first.
 */
#include "live/mobile_fullscreen_gesture_layer.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "frame/device/screen_brightness_control.h"
#include "manual_timers.h"

namespace tarvio::live {
namespace {

using namespace std::chrono_literals;

class MobileFullscreenGestureLayerTest : public ::testing::Test {
 protected:
  MobileFullscreenGestureLayerTest() {
    layer.setOnTap([this] { ++taps; });
  }

  // Declared before layer: the factory it hands out captures this object, and members are
  // destroyed in reverse order.
  test::ManualTimers timers;
  std::shared_ptr<frame::ScreenBrightnessControl> brightness =
      std::make_shared<frame::ScreenBrightnessControl>();
  MobileFullscreenGestureLayer layer{brightness, timers.timers()};
  int taps = 0;
};

TEST_F(MobileFullscreenGestureLayerTest, DisabledItChangesNothingAndShowsNothing) {
  brightness->setBrightness(0.4);
  layer.dragStep(-100);
  layer.tap();
  EXPECT_DOUBLE_EQ(brightness->brightness(), 0.4);
  EXPECT_FALSE(layer.indicatorShown());
  EXPECT_EQ(taps, 0);
  layer.setEnabled(true);
  layer.tap();
  EXPECT_EQ(taps, 1);
}

TEST_F(MobileFullscreenGestureLayerTest, ADragStepSetsTheLevelByTwoHundredEightyUnitsAndShowsIt) {
  layer.setEnabled(true);
  struct Case {
    double from;
    double dy;
    double to;
    const char* text;
  };
  // The level moves by -dy / 280 and is held within 0 and 1: from 0.2 a step of -140 adds 0.5 and
  // gives 0.7, while from 0.5 a step of 280 would give -0.5 and stops at 0.
  const Case cases[] = {
      {0.2, -140, 0.7, "70%"}, {0.0, 60, 0.0, "0%"},     {1.0, -60, 1.0, "100%"},
      {0.5, 280, 0.0, "0%"},   {0.0, -280, 1.0, "100%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case is a gesture of its own: the last one's indicator has gone.
    timers.advance(1s);
    brightness->setBrightness(c.from);
    layer.dragStep(c.dy);
    EXPECT_NEAR(brightness->brightness(), c.to, 1e-9);
    EXPECT_NEAR(layer.brightness(), c.to, 1e-9);
    EXPECT_TRUE(layer.indicatorShown());
    EXPECT_EQ(layer.levelText(), c.text);
  }
}

TEST_F(MobileFullscreenGestureLayerTest, TheIndicatorHidesNineHundredMillisecondsAfterTheLastStep) {
  layer.setEnabled(true);
  brightness->setBrightness(0.5);
  for (int i = 0; i < 3; ++i) {
    // Each step adds 14 / 280 = 0.05 and restarts the 900 ms; without the restart the indicator
    // would be gone by the second check, at 1000 ms.
    layer.dragStep(-14);
    timers.advance(500ms);
    EXPECT_TRUE(layer.indicatorShown()) << i;
  }
  EXPECT_NEAR(brightness->brightness(), 0.65, 1e-9) << "every step counted";
  timers.advance(399ms);
  EXPECT_TRUE(layer.indicatorShown());
  timers.advance(1ms);
  EXPECT_FALSE(layer.indicatorShown());
  EXPECT_EQ(layer.levelText(), "");
  EXPECT_EQ(timers.running(), 0u);
}

// Within a gesture the layer goes on from the level it set; the next gesture starts from the
// program's level, whoever set it meanwhile.
TEST_F(MobileFullscreenGestureLayerTest,
       AGestureGoesOnFromItsOwnLevelAndTheNextFromTheProgramsLevel) {
  layer.setEnabled(true);
  brightness->setBrightness(0.2);
  layer.dragStep(-28);
  layer.dragStep(-28);
  EXPECT_NEAR(brightness->brightness(), 0.4, 1e-9);
  // Hiding the indicator ends the gesture, so the next step starts from 0.9 and gives 0.9 - 28 /
  // 280 = 0.8; going on from 0.4 would give 0.3.
  timers.advance(900ms);
  brightness->setBrightness(0.9);
  layer.dragStep(28);
  EXPECT_NEAR(brightness->brightness(), 0.8, 1e-9);
}

TEST_F(MobileFullscreenGestureLayerTest, ALayerThatGoesCancelsItsHideTimer) {
  auto gone = std::make_unique<MobileFullscreenGestureLayer>(brightness, timers.timers());
  gone->setEnabled(true);
  gone->dragStep(-10);
  EXPECT_EQ(timers.running(), 1u);
  gone.reset();
  EXPECT_EQ(timers.running(), 0u);
  // Runs past the 900 ms with the layer gone: the action must not reach the destroyed object.
  timers.advance(1s);
}

}  // namespace
}  // namespace tarvio::live
