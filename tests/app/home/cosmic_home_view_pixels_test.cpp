// The cinematic home under X, signed in to the loopback panel whose posters are its pattern
// pictures: the focused poster shows its own movie's pattern inside the amber ring, at the box the
// view model's layout gives; a home without a session has no poster there at all. PNGs land in
// the test's folder for review.
#include <memory>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "app/home/cosmic_home_catalogue.h"
#include "catalogue/series_repository.h"
#include "catalogue/vod_repository.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "home/cosmic_cover_list_model.h"
#include "home/cosmic_home_sources.h"
#include "home/cosmic_home_view_model.h"
#include "home/home_focus_coordinator.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "test_pictures.h"
#include "ui/controls/tv_focusable.h"

using namespace tarvio;
using namespace tarvio::home;
using support::blockingWait;
using tarvio::test::nearColour;
using test_panel::TestPictures;

namespace {

constexpr std::uint32_t kAmber = 0xF5A623;

QColor rgb(std::uint32_t value) { return QColor::fromRgb(value); }

QQuickItem* named(QQuickItem* at, const QString& name) {
  if (at->objectName() == name && at->isVisible()) return at;
  for (QQuickItem* child : at->childItems()) {
    if (QQuickItem* found = named(child, name)) return found;
  }
  return nullptr;
}

// An amber pixel within 5 px inside or outside the box's left or top edge.
bool amberAtEdge(const QImage& image, const QRect& box) {
  for (int d = -5; d <= 5; ++d) {
    for (int along = 10; along < 60; along += 5) {
      for (const QPoint p :
           {QPoint(box.left() + d, box.top() + along), QPoint(box.left() + along, box.top() + d)}) {
        if (image.rect().contains(p) && nearColour(image.pixelColor(p), rgb(kAmber), 40))
          return true;
      }
    }
  }
  return false;
}

constexpr const char* kScene = R"(
import QtQuick
import Tarvio.Frame
import Tarvio.Home
FocusScope {
    id: root
    property ServiceScope services
    HomeFocusCoordinator { id: coordinator; objectName: "coordinator"; cosmicMode: true }
    HomeFocusScope.coordinator: coordinator
    focus: true
    CosmicHomeView { objectName: "view"; services: root.services; anchors.fill: parent; focus: true }
}
)";

struct Home : frame::test::FrameFixture {
  explicit Home(bool signedIn) {
    panel.servePictureAddresses();
    if (signedIn) {
      EXPECT_TRUE(blockingWait(
          c->notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
      EXPECT_TRUE(home::test::cacheCatalogue(*c));
    }
  }
  ~Home() { spin(300); }
  std::unique_ptr<support::state::ProviderContainer> c = makeContainer();
  frame::ServiceScope scope{*c};
};

// Where the focused lane's first poster lies: the padding, the hero's height and its gap above,
// the 30 px gutter at the left, the strip's 4 px above its tiles.
QRect firstPosterBox(const CosmicHomeViewModel& view) {
  const double x = view.paddingLeft() + 30;
  const double y = view.paddingTop() + view.heroHeight() + CosmicHomeViewModel::kHeroGap + 4;
  return QRectF(x, y, 132, 198).toRect();
}

}  // namespace

TEST(CosmicHomeViewPixels, TheFocusedPosterShowsItsMoviesPatternInsideTheAmberRing) {
  struct Row {
    const char* name;
    bool signedIn;
  };
  for (const Row row : {Row{"signed in", true}, Row{"no session", false}}) {
    SCOPED_TRACE(row.name);
    Home home(row.signedIn);
    tarvio::test::QmlScene scene(kScene, 1280, 720, frame::test::servicesOf(home.scope));
    ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
    auto& window = scene.window();
    auto* view = named(scene.root(), "view")->property("viewModel").value<CosmicHomeViewModel*>();
    ASSERT_NE(view, nullptr);
    // The first lane of posters: the recently added movies with a session, else the top movies.
    const HomeFocusLane lane =
        row.signedIn ? HomeFocusLane::recentlyAddedMovies : HomeFocusLane::topMovies;
    tarvio::test::waitUntil(
        [&] {
          const auto& order = view->laneOrder();
          return std::find(order.begin(), order.end(), lane) != order.end();
        },
        8000);
    tarvio::test::waitForFrames(window, 3);
    // As the home's primary hook does when no lane took the focus itself.
    auto* coordinator = scene.root()->findChild<HomeFocusCoordinator*>("coordinator");
    if (!view->focusedLane()) coordinator->focusLastOrFirst();
    for (int step = 0; step < 12 && view->focusedLane() != lane; ++step) {
      tarvio::test::pressKey(window, Qt::Key_Down);
    }
    ASSERT_EQ(view->focusedLane(), lane);
    // Its pictures are in once the first tile's has loaded.
    auto* firstTile = named(named(scene.root(), "cosmicLane" + QString::number(int(lane))),
                            QStringLiteral("tile0"));
    if (row.signedIn) {
      ASSERT_NE(firstTile, nullptr);
      ASSERT_TRUE(tarvio::test::waitUntil(
          [&] {
            QQuickItem* picture = named(firstTile, "picture");
            return picture && picture->property("status").toInt() == 1;
          },
          5000));
    }
    // The ring fades in over its animation.
    tarvio::test::waitUntil([] { return false; }, tarvio::ui::TvFocusable::kRingAnimationMs + 70);
    tarvio::test::waitForFrames(window, 4);
    const QImage image = window.grabWindow();
    image.save(QDir::current().filePath(
        QStringLiteral("cosmic_home_%1.png").arg(row.signedIn ? "signed_in" : "empty")));

    const QRect box = firstPosterBox(*view);
    if (firstTile) {
      EXPECT_EQ(QRectF(firstTile->mapToScene(QPointF(0, 0)), firstTile->size()).toRect(), box);
    }
    // The focused poster's own movie: the lane's first.
    auto* sources = named(scene.root(), "view")->property("sources").value<CosmicHomeSources*>();
    ASSERT_NE(sources, nullptr);
    CosmicCoverListModel* covers = sources->coversOf(lane);
    ASSERT_NE(covers, nullptr);
    std::optional<std::uint32_t> pattern;
    if (covers->count() > 0) {
      pattern = TestPictures::patternColor(
          static_cast<int>(std::get<CosmicMovieCover>(covers->items().front()).movie.streamId));
    }
    const bool patternShown =
        pattern &&
        nearColour(image.pixelColor(box.center().x(), box.top() + 30), rgb(*pattern), 12) &&
        nearColour(image.pixelColor(box.center()), rgb(TestPictures::kPosterBand), 12);
    EXPECT_EQ(patternShown, row.signedIn);
    EXPECT_TRUE(amberAtEdge(image, box));  // the ring, round the poster or the placeholder
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
    for (QQuickItem* child : scene.root()->childItems()) child->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (window.isExposed()) window.grabWindow();
    window.releaseResources();
  }
}
