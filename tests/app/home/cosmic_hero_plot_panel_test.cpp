/*
 * Loads the plot panel in a small QML scene and takes it from no text to a short one, a long one
 * and a changed long one. The texts are set from C++, and the panel's auto-scroll object tells
 * whether it is moving and how far it has come.
 */
#include <gtest/gtest.h>

#include <QQuickItem>

#include "home/cosmic_plot_auto_scroll.h"
#include "support/quick/qml_test_util.h"

using tarvio::home::CosmicPlotAutoScroll;
using tarvio::test::QmlScene;
using tarvio::test::waitUntil;

namespace {

constexpr const char* kScene = R"(
import QtQuick
import Tarvio.Home
Item {
    property alias panel: panel
    CosmicHeroPlotPanel { id: panel; width: 400; height: 120 }
}
)";

}  // namespace

TEST(CosmicHeroPlotPanel, ShortTextsRestAtTheBottomLongOnesScrollAndNoTextShowsNothing) {
  QmlScene scene(kScene, 500, 200);
  ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
  auto* panel = scene.root()->property("panel").value<QQuickItem*>();
  auto* scroll = panel->property("autoScroll").value<CosmicPlotAutoScroll*>();
  auto* overview = panel->findChild<QQuickItem*>("plotOverview");
  EXPECT_FALSE(panel->isVisible());  // a live channel's hero: no panel at all

  panel->setProperty("subtitle", QStringLiteral("\u2605 7.5 \u00B7 2019 \u00B7 Drama"));
  panel->setProperty("overview", QStringLiteral("A short plot."));
  // The condition never holds, so this runs events for the full 100 ms, in which a scroll started
  // by mistake would show.
  waitUntil([] { return false; }, 100);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(scroll->active());
  EXPECT_GT(overview->y(), 0);  // pushed to the bottom of its area

  QString longPlot;
  // Forty times 34 characters make 1360, more than the 400 by 120 panel can hold.
  for (int i = 0; i < 40; ++i) longPlot += QStringLiteral("A long overview that keeps going. ");
  panel->setProperty("overview", longPlot);
  ASSERT_TRUE(waitUntil([&] { return scroll->active(); }, 2000));
  ASSERT_TRUE(waitUntil([&] { return scroll->offset() > 0.5; }, 2000));  // it moves by itself
  // The offset had to pass 0.5 first; otherwise a value below 0.2 would not prove a restart.
  panel->setProperty("overview", longPlot + QStringLiteral("More."));
  ASSERT_TRUE(waitUntil([&] { return scroll->offset() < 0.2; }, 2000));  // from the top again
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
}
