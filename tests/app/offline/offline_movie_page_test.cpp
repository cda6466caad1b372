#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "frame/common/service_scope.h"
#include "frame/routes/router_providers.h"
#include "frame/startup/startup_providers.h"
#include "offline/offline_title_download_view_model.h"
#include "offline_frame_fixture.h"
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

}  // namespace
