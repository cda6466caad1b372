// The snack bar offscreen: the trailer launcher's "cannot open" in the catalogue's words for its
// time, a new message replacing the shown one, and no focus taken.
#include "ui/controls/snack_bar.h"

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "playback/trailers/trailer_launcher.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "ui/strings/app_strings.h"

namespace tarvio::ui {
namespace {

using namespace std::chrono_literals;

constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Item {
  property alias bar: snackBar
  SnackBar { id: snackBar }
  FocusScope {
    anchors.fill: parent
    focus: true
    Item { objectName: "trailerButton"; focus: true; width: 10; height: 10 }
  }
  TvSnackBar {
    objectName: "snack"
    bar: snackBar
    anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 32 }
  }
}
)";

class SnackBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<test::QmlScene>(kScene, 1280, 720);
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    bar = qobject_cast<SnackBar*>(scene->root()->property("bar").value<QObject*>());
    ASSERT_TRUE(bar);
    snack = scene->root()->findChild<QQuickItem*>("snack");
    ASSERT_TRUE(snack);
  }
  void TearDown() override {
    EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join(u'\n').toStdString();
  }
  QString shownText() const {
    auto* text = scene->root()->findChild<QQuickItem*>("snackText");
    return text && snack->isVisible() ? text->property("text").toString() : QString();
  }

  std::unique_ptr<test::QmlScene> scene;
  SnackBar* bar = nullptr;
  QQuickItem* snack = nullptr;
};

TEST_F(SnackBarTest, TheLaunchersCannotOpenShowsTheCatalogueTextForItsTime) {
  EXPECT_FALSE(snack->isVisible());
  const QString text = AppStrings(data::AppUiLanguage::english).trailerLaunchCannotOpen();
  std::chrono::milliseconds asked{0};
  const auto show = bar->showing(text);
  playback::TrailerLaunchContext context;
  context.showCannotOpen = [&](std::chrono::milliseconds duration) {
    asked = duration;
    // The launcher's time is 4 s; a tenth of it keeps the test short.
    show(duration / 10);
  };
  const auto outcome = support::blockingWait(playback::launchTrailerWithConfirmation(
      context, true, "https://youtube.com.evil.example/watch?v=abcdefghijk"));
  EXPECT_EQ(outcome, playback::TrailerLaunchOutcome::notOpened);
  EXPECT_EQ(asked, 4000ms);
  EXPECT_EQ(shownText(), text);
  EXPECT_GT(snack->width(), 0);
  EXPECT_EQ(test::activeFocusName(scene->window()), "trailerButton");
  EXPECT_TRUE(test::waitUntil([&] { return !snack->isVisible(); }, 5000));
  EXPECT_FALSE(bar->shown());
}

TEST_F(SnackBarTest, ANewMessageReplacesTheShownOneAndStartsItsTimeAgain) {
  bar->showFor("first", 300ms);
  EXPECT_EQ(shownText(), "first");
  test::waitUntil([] { return false; }, 150);
  bar->show("second", 600);
  EXPECT_EQ(shownText(), "second");
  // Past the first message's end: the second one is still up.
  test::waitUntil([] { return false; }, 300);
  EXPECT_EQ(shownText(), "second");
  EXPECT_TRUE(test::waitUntil([&] { return !bar->shown(); }, 5000));
  // An empty message or no time shows nothing.
  bar->showFor("", 1000ms);
  EXPECT_FALSE(bar->shown());
  bar->showFor("third", 0ms);
  EXPECT_FALSE(bar->shown());
}

TEST_F(SnackBarTest, ABarGoneBeforeTheLauncherCallsIsLeftAlone) {
  auto owned = std::make_unique<SnackBar>();
  const auto show = owned->showing("late");
  owned.reset();
  show(4000ms);  // nothing to show it on, and no crash
  SUCCEED();
}

}  // namespace
}  // namespace tarvio::ui
