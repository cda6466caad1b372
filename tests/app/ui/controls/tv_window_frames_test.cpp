/*
 * Queues steps on a frame helper and counts how many have run as a window is given, given again
 * and taken away.
 */
#include "ui/controls/tv_window_frames.h"

#include <gtest/gtest.h>

#include <QObject>

#include "support/quick/qml_test_util.h"

namespace tarvio::ui {
namespace {

using test::QmlScene;
using test::waitForFrames;
using test::waitUntil;

TEST(TvWindowFrames, AStepWaitsForTheWindowItIsGivenAndIsSkippedOnceTheViewLeavesIt) {
  QmlScene scene("import QtQuick\nItem {}", 320, 180);
  ASSERT_TRUE(scene.root()) << scene.error().toStdString();
  QObject context;
  TvWindowFrames frames(&context);
  int ran = 0;

  frames.afterNextFrame([&] { ++ran; });
  ASSERT_TRUE(waitForFrames(scene.window(), 2));
  EXPECT_EQ(ran, 0);  // no window yet
  // The return value tells whether the window changed: true the first time, false for the same
  // window again.
  EXPECT_TRUE(frames.setWindow(&scene.window()));
  EXPECT_FALSE(frames.setWindow(&scene.window()));
  EXPECT_TRUE(waitUntil([&] { return ran == 1; }, 2000));

  frames.afterNextFrame([&] { ++ran; });
  // Taking the window away drops the queued step, so two more frames leave the count at 1.
  EXPECT_TRUE(frames.setWindow(nullptr));
  ASSERT_TRUE(waitForFrames(scene.window(), 2));
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace tarvio::ui
