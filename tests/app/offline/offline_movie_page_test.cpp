#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "frame/common/service_scope.h"
#include "frame/routes/router_providers.h"
#include "frame/startup/startup_providers.h"
#include "offline/offline_download_providers.h"
#include "offline/offline_title_download_view_model.h"
#include "offline_frame_fixture.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"
#include "vod/movie_detail_screen_view_model.h"

// The movie page loads the save-offline control by address: in both layouts it follows the
// page's movie, saves it from the loopback panel and plays it through the page.
namespace {

using namespace tarvio;
using namespace tarvio::offline;
using Mode = OfflineTitleDownloadViewModel::Mode;

constexpr std::int64_t kMovie = 20002;

constexpr char kScene[] = R"(
import QtQuick
import Tarvio.Frame
import Tarvio.Vod
FocusScope {
  id: root
  focus: true
  property ServiceScope services
  MovieDetailScreen { objectName: "screen"; anchors.fill: parent; focus: true; services: root.services }
}
)";

class OfflineMoviePageTest : public ::testing::Test, public offline::test::OfflineFrameFixture {
 protected:
  void SetUp() override {
    signIn();
    container->notifier(frame::contentCacheReadyProvider).set(true);
    container->notifier(frame::splashExitReadyProvider).set(true);
    auto router = container->read(frame::appRouterProvider);
    router->go("/movies");
    router->push("/movies/" + std::to_string(kMovie));
    ASSERT_EQ(path(), "/movies/" + std::to_string(kMovie));
  }
  void TearDown() override {
    if (scene) scene->releasePictures();
    scene.reset();
    scope.reset();
    end();
  }
  // The page at `width`, and the control it loaded once the movie is known.
  OfflineTitleDownloadViewModel* show(int width) {
    scope = std::make_unique<frame::ServiceScope>(*container);
    scene = std::make_unique<tarvio::test::QmlScene>(kScene, width, 900,
                                                     frame::test::servicesOf(*scope));
    if (!scene->root()) {
      ADD_FAILURE() << scene->error().toStdString();
      return nullptr;
    }
    EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
    QQuickItem* slot = nullptr;
    waitFor([&] {
      slot = scene->root()->findChild<QQuickItem*>("movieOfflineAction");
      return slot && slot->property("item").value<QQuickItem*>();
    });
    if (!slot) return nullptr;
    auto* action = slot->property("item").value<QQuickItem*>();
    if (!action) return nullptr;
    auto* model = action->property("model").value<OfflineTitleDownloadViewModel*>();
    waitFor([&] { return model && model->mode() == Mode::Start; });
    return model;
  }
  std::string path() const { return container->read(frame::appRouterProvider)->location(); }
  QString focused() const { return tarvio::test::activeFocusName(scene->window()); }
  void key(int k) {
    tarvio::test::pressKey(scene->window(), k);
    spin(30);
  }
  ::testing::AssertionResult focusOn(const QString& name) {
    if (waitFor([&] { return focused() == name; }, 4000)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "focus on " << focused().toStdString();
  }
  // Down from "Redă" through the stack until the save button; the stops passed on the way.
  QStringList downToSave() {
    QStringList passed;
    for (int i = 0; i < 4 && focused() != QStringLiteral("offlineSave"); ++i) {
      passed << focused();
      key(Qt::Key_Down);
    }
    return passed;
  }

  std::unique_ptr<frame::ServiceScope> scope;
  std::unique_ptr<tarvio::test::QmlScene> scene;
};

TEST_F(OfflineMoviePageTest, TheNarrowPageSavesTheMovieAndPlaysIt) {
  auto* model = show(600);
  ASSERT_TRUE(model);
  ASSERT_EQ(model->mode(), Mode::Start);
  EXPECT_EQ(model->property("contentId").toDouble(), static_cast<double>(kMovie));
  EXPECT_EQ(model->property("name").toString(), QStringLiteral("Movie 20002"));
  EXPECT_EQ(model->property("extension").toString(), QStringLiteral("mp4"));
  model->start();
  ASSERT_TRUE(waitFor([&] { return !model->busy() && model->mode() != Mode::Start; }));
  idle();
  ASSERT_TRUE(waitFor([&] { return model->mode() == Mode::Saved; }));
  auto* play = scene->root()->findChild<QQuickItem*>("offlinePlay");
  ASSERT_TRUE(play);
  QMetaObject::invokeMethod(play, "pressed");
  ASSERT_TRUE(waitFor([&] { return path() == "/vod-player"; })) << path();
}

TEST_F(OfflineMoviePageTest, TheWidePageShowsItUnderTheButtons) {
  auto* model = show(1280);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->property("contentId").toDouble(), static_cast<double>(kMovie));
  auto* save = scene->root()->findChild<QQuickItem*>("offlineSave");
  auto* playButton = scene->root()->findChild<QQuickItem*>("movie_play");
  ASSERT_TRUE(save && playButton);
  EXPECT_TRUE(save->isVisible());
  // The column places it once the page has drawn.
  EXPECT_TRUE(waitFor([&] {
    return save->mapToScene({0, 0}).y() > playButton->mapToScene({0, 0}).y() + playButton->height();
  })) << save->mapToScene({0, 0}).y()
      << " " << playButton->mapToScene({0, 0}).y();
  EXPECT_LT(save->mapToScene({0, 0}).x(), 300) << "in the left column";
}

// A remote saves the movie from the wide page: Down past the stack's buttons lands on
// "Salvează offline", OK starts it, the focus follows to the control's new buttons, Up goes back
// to the stack and Down comes again; "Redă offline" plays it.
TEST_F(OfflineMoviePageTest, TheWideStacksLastStopIsTheSaveControl) {
  auto* model = show(1280);
  ASSERT_TRUE(model);
  ASSERT_TRUE(focusOn(QStringLiteral("movie_play")));
  const QStringList passed = downToSave();
  ASSERT_TRUE(focusOn(QStringLiteral("offlineSave"))) << passed.join(',').toStdString();
  ASSERT_FALSE(passed.isEmpty());
  for (const auto& stop : passed)
    EXPECT_TRUE(stop.startsWith(QStringLiteral("movie_"))) << stop.toStdString();
  const QString lastButton = passed.back();
  key(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return !model->busy() && model->mode() != Mode::Start; }));
  idle();
  ASSERT_TRUE(waitFor([&] { return model->mode() == Mode::Saved; }));
  // The save button went with the start: the focus stayed inside the control.
  EXPECT_TRUE(waitFor([&] { return focused().startsWith(QStringLiteral("offline")); }))
      << focused().toStdString();
  key(Qt::Key_Up);
  ASSERT_TRUE(focusOn(lastButton));
  key(Qt::Key_Down);
  ASSERT_TRUE(waitFor([&] { return focused() == QStringLiteral("offlineSaved"); }))
      << focused().toStdString();
  key(Qt::Key_Right);
  ASSERT_TRUE(focusOn(QStringLiteral("offlinePlay")));
  key(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return path() == "/vod-player"; })) << path();
  EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
}

// On the narrow page the control sits under "Redă": Down enters it, moves through its buttons
// and leaves it for the buttons below; Up from them comes back into it, then to "Redă".
TEST_F(OfflineMoviePageTest, TheNarrowPageStopsAtTheSaveControlUnderPlay) {
  auto* model = show(600);
  ASSERT_TRUE(model);
  ASSERT_TRUE(focusOn(QStringLiteral("movie_play")));
  key(Qt::Key_Down);
  ASSERT_TRUE(focusOn(QStringLiteral("offlineSave")));
  key(Qt::Key_Down);
  ASSERT_TRUE(focusOn(QStringLiteral("offlineMyDownloads")));
  key(Qt::Key_Down);
  const QString below = focused();
  EXPECT_TRUE(below == QStringLiteral("movie_trailer") ||
              below == QStringLiteral("movie_continue") ||
              below.startsWith(QStringLiteral("similar_")))
      << below.toStdString();
  key(Qt::Key_Up);
  ASSERT_TRUE(focusOn(QStringLiteral("offlineSave")));
  key(Qt::Key_Up);
  ASSERT_TRUE(focusOn(QStringLiteral("movie_play")));
  key(Qt::Key_Down);
  ASSERT_TRUE(focusOn(QStringLiteral("offlineSave")));
  key(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return !model->busy() && model->mode() != Mode::Start; }));
  EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
}

// The poster tiles below the downloads module show its saved badge: on the saved movie's tile,
// 4 from the poster's top left corner, and on no other.
TEST_F(OfflineMoviePageTest, ASavedMoviesPosterTileShowsTheBadge) {
  data::VodStream movie;
  movie.streamId = kMovie;
  movie.name = "Movie 20002";
  movie.containerExtension = "mp4";
  support::blockingWait(enqueueOfflineMovie(*container, movie));
  idle();
  scope = std::make_unique<frame::ServiceScope>(*container);
  scene = std::make_unique<tarvio::test::QmlScene>(
      "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Home\n"
      "Row { property ServiceScope services\n"
      "  MovieGridTile { objectName: 'saved'; width: 130; height: 220; title: 'S';\n"
      "                  services: parent.services; itemId: 20002 }\n"
      "  MovieGridTile { objectName: 'other'; width: 130; height: 220; title: 'O';\n"
      "                  services: parent.services; itemId: 20003 }\n"
      "  MovieGridTile { objectName: 'bare'; width: 130; height: 220; title: 'B' } }",
      400, 240, frame::test::servicesOf(*scope));
  ASSERT_TRUE(scene->root()) << scene->error().toStdString();
  const auto badgeOf = [&](const char* tile) -> QQuickItem* {
    auto* slot =
        scene->root()->findChild<QQuickItem*>(tile)->findChild<QQuickItem*>("posterOfflineBadge");
    return slot ? slot->property("item").value<QQuickItem*>() : nullptr;
  };
  ASSERT_TRUE(waitFor([&] { return badgeOf("saved") && badgeOf("saved")->isVisible(); }));
  auto* saved = badgeOf("saved");
  auto* card = scene->root()->findChild<QQuickItem*>("saved")->findChild<QQuickItem*>("posterCard");
  ASSERT_TRUE(card);
  EXPECT_NEAR(saved->mapToItem(card, {0, 0}).x(), 4, 0.5);
  EXPECT_NEAR(saved->mapToItem(card, {0, 0}).y(), 4, 0.5);
  ASSERT_TRUE(badgeOf("other"));
  EXPECT_FALSE(badgeOf("other")->isVisible());
  EXPECT_FALSE(badgeOf("bare")) << "no services: nothing loads";
  EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
}

}  // namespace
