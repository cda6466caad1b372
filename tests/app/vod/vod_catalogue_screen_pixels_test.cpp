// The movies screen under X on the loopback panel's pattern posters: the cool ring is drawn on
// the focused poster, whose own movie's pattern shows inside it, and it moves with the keys.
// PNGs land in the test's folder for review.
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/vod_providers.h"
#include "support/quick/qml_test_util.h"
#include "test_pictures.h"
#include "ui/focus/tv_shell_hooks.h"
#include "vod/movies_screen_view_model.h"
#include "vod_screen_session.h"

namespace tarvio::vod {
namespace {

using tarvio::test::nearColour;
using test_panel::TestPictures;

constexpr std::uint32_t kRing = 0xF0F6FF;

// Searches depth first, starting with the item itself, and returns the first visible match or
// null. An item under a hidden parent counts as hidden too, so the parts of a layout that is not
// shown are passed over.
QQuickItem* named(QQuickItem* at, const QString& name) {
  if (at->objectName() == name && at->isVisible()) return at;
  for (QQuickItem* child : at->childItems()) {
    if (QQuickItem* found = named(child, name)) return found;
  }
  return nullptr;
}

// A pixel of light text (a title) inside the box.
bool lightTextIn(const QImage& image, const QRect& box) {
  // bottom() and right() are the last pixels inside a QRect, hence the <=. A box may reach past
  // the window, so points outside the image are skipped.
  for (int y = box.top(); y <= box.bottom(); y += 1) {
    for (int x = box.left(); x <= box.right(); x += 2) {
      if (image.rect().contains(x, y) && image.pixelColor(x, y).lightness() > 200) return true;
    }
  }
  return false;
}

// The result is used as pixel positions in a grabbed image, which holds at a device pixel ratio of
// 1.
QRect sceneBox(QQuickItem* item) {
  return QRectF(item->mapToScene(QPointF(0, 0)), item->size()).toRect();
}

// A ring pixel within 4 px of the box's left edge, along its upper half.
bool ringAtLeftEdge(const QImage& image, const QRect& box) {
  // A box 88 high is probed at 20, 26, 32 and 38 below its top, in nine columns, and one hit is
  // enough. A box 40 high or less gets no probe and returns false.
  for (int d = -4; d <= 4; ++d) {
    for (int along = 20; along < box.height() / 2; along += 6) {
      const QPoint p(box.left() + d, box.top() + along);
      if (image.rect().contains(p) && nearColour(image.pixelColor(p), QColor::fromRgb(kRing), 30))
        return true;
    }
  }
  return false;
}

TEST(VodCatalogueScreenPixels, TheRingSitsOnTheFocusedPosterAndMovesWithTheKeys) {
  // The remembered category and movie decide where focus enters. That poster needs a neighbour on
  // its left, or the Left key below would go to the categories instead of moving the ring.
  test::VodScreenSession session(
      {.preparePanel = [](test_panel::TestPanel& panel) { panel.servePictureAddresses(); },
       .rememberedMovieCategory = "102",
       .rememberedMovie = 20310});
  ASSERT_TRUE(session.ready());
  ui::TvShellHooks::shellIsWideLayout = [] { return true; };
  {
    // The scene lives in its own block so that it is destroyed while the session, whose services
    // it uses, is still there and before the hooks are cleared.
    tarvio::test::QmlScene scene(
        "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Vod\nFocusScope { id: root; focus: "
        "true\n"
        "  property ServiceScope services\n"
        "  MoviesScreen { objectName: \"screen\"; anchors.fill: parent; focus: true;\n"
        "                 services: root.services } }",
        1280, 720, session.services());
    ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
    auto& window = scene.window();
    auto* state = scene.root()
                      ->findChild<QQuickItem*>("screen")
                      ->property("screenState")
                      .value<MoviesScreenViewModel*>();
    ASSERT_NE(state, nullptr);
    const auto& movies = session.container().notifier(frame::vodMoviesProvider).state();
    ASSERT_TRUE(tarvio::test::waitUntil(
        [&] { return state->gridNode()->hasFocus() && state->gridState()->hasRing(); }, 8000));
    // The shown posters' pictures are in.
    ASSERT_TRUE(tarvio::test::waitUntil(
        [&] {
          const auto pictures = tarvio::test::visualItemsNamed(scene.root(), "picture");
          int ready = 0;
          for (auto* p : pictures) ready += p->isVisible();
          return ready >= 5;
        },
        6000));

    const auto check = [&](const char* name) {
      tarvio::test::waitForFrames(window, 4);
      // The focused poster's own picture may still be on its way on a busy machine.
      tarvio::test::waitUntil(
          [&] {
            QQuickItem* ring = named(scene.root(), "vodGridRing");
            if (!ring) return false;
            const QRect box = QRectF(ring->mapToScene(QPointF(0, 0)), ring->size()).toRect();
            const auto& movie = movies.filtered.at(static_cast<std::size_t>(state->focusedIndex()));
            const QColor pattern =
                QColor::fromRgb(TestPictures::patternColor(static_cast<int>(movie.streamId)));
            // The point is mid-width and 30 px below the ring's top, clear of the ring's edges, so
            // the colour read is the picture's.
            return nearColour(window.grabWindow().pixelColor(box.center().x(), box.top() + 30),
                              pattern, 14);
          },
          6000);
      // The wait's result is not checked: after a timeout the image is still saved and the
      // expectations below report the colour that was found.
      const QImage image = window.grabWindow();
      image.save(QDir::current().filePath(QStringLiteral("vod_movies_%1.png").arg(name)));
      QQuickItem* ring = named(scene.root(), "vodGridRing");
      // EXPECT with an early return, because the bare return inside ASSERT does not compile in a
      // lambda that returns a QRect. The caller then gets an empty box.
      EXPECT_NE(ring, nullptr);
      if (!ring) return QRect();
      const QRect box = QRectF(ring->mapToScene(QPointF(0, 0)), ring->size()).toRect();
      const auto& movie = movies.filtered.at(static_cast<std::size_t>(state->focusedIndex()));
      const QColor pattern =
          QColor::fromRgb(TestPictures::patternColor(static_cast<int>(movie.streamId)));
      EXPECT_TRUE(ringAtLeftEdge(image, box)) << name;
      // Inside: the focused movie's own poster, never the empty background.
      EXPECT_TRUE(nearColour(image.pixelColor(box.center().x(), box.top() + 30), pattern, 14))
          << name << " " << image.pixelColor(box.center().x(), box.top() + 30).name().toStdString();
      // The focused poster's caption band carries its title.
      QQuickItem* tile = named(scene.root(), "movie_" + QString::number(movie.streamId));
      // Searched from the tile, since from the root the first band found could belong to another
      // poster.
      QQuickItem* band = tile ? named(tile, "posterCaptionBand") : nullptr;
      EXPECT_NE(band, nullptr) << name;
      if (band) {
        EXPECT_TRUE(lightTextIn(image, sceneBox(band))) << name;
      }
      return box;
    };
    const QRect first = check("entry");
    tarvio::test::pressKey(window, Qt::Key_Left);
    const QRect second = check("left");
    EXPECT_LT(second.left(), first.left());
    // Where the ring was, no ring is drawn any more.
    tarvio::test::waitForFrames(window, 2);
    EXPECT_FALSE(ringAtLeftEdge(window.grabWindow(), first));

    // The list: the ring on the focused row, whose title shows.
    state->setBrowseLayout(VodCatalogueScreenViewModel::Layout::TitleList);
    // The view model's ring and the item that draws it can appear at different moments, so both
    // are awaited before the item is looked up and measured.
    ASSERT_TRUE(tarvio::test::waitUntil(
        [&] { return state->listState()->hasRing() && named(scene.root(), "vodListRing"); }, 4000));
    tarvio::test::waitForFrames(window, 4);
    const QImage listed = window.grabWindow();
    listed.save(QDir::current().filePath(QStringLiteral("vod_movies_list.png")));
    const QRect rowRing = sceneBox(named(scene.root(), "vodListRing"));
    EXPECT_TRUE(ringAtLeftEdge(listed, rowRing));
    const auto& focusedMovie = movies.filtered.at(static_cast<std::size_t>(state->focusedIndex()));
    QQuickItem* row = named(scene.root(), "movie_list_" + QString::number(focusedMovie.streamId));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(rowRing.intersects(sceneBox(row)));
    // The left 140 px are cut off because the ring's colour there, with a lightness of about 247,
    // would itself pass the over-200 test for text.
    EXPECT_TRUE(lightTextIn(listed, sceneBox(row).adjusted(140, 0, 0, 0)));

    // Teardown runs in this order: deleteLater only queues the deletions, so they are flushed by
    // hand, then one more rendered frame lets the scene graph drop what the items held, and only
    // then does the window release its resources.
    for (QQuickItem* child : scene.root()->childItems()) child->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (window.isExposed()) window.grabWindow();
    window.releaseResources();
    QCoreApplication::processEvents();
  }
  // The hooks are static and would otherwise stay set for the next test in the process.
  ui::TvShellHooks::clear();
}

}  // namespace
}  // namespace tarvio::vod
