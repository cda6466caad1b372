// The series page under X on the loopback panel: the focused episode tile carries the ring
// colour on its border, the name is drawn, and the ring moves with the keys. PNGs land in the
// test's folder for review.
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/series_providers.h"
#include "frame/settings/settings_providers.h"
#include "frame/settings/tv_settings_notifier.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/pixel_regions.h"
#include "support/quick/qml_test_util.h"
#include "vod/series_browse_colors.h"
#include "vod/series_detail_screen_view_model.h"
#include "vod_screen_session.h"

namespace tarvio::vod {
namespace {

using tarvio::test::countMatching;
using tarvio::test::nearColour;
using tarvio::test::PixelRegion;
using tarvio::test::sceneRect;

// The ring colour along the tile's left border (2 wide when focused).
int ringPixels(const QImage& image, const QRect& tile) {
  const QColor ring = SeriesBrowseColors::focusRing(false);
  return countMatching(image, {"ring", QRect(tile.left(), tile.top() + 8, 2, tile.height() - 16),
                               [&](QColor c) { return nearColour(c, ring, 30); }, 1});
}

// The series page on the session's current route, as the root application shows it.
constexpr char kSeriesPage[] =
    "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Ui\nimport Tarvio.Vod\n"
    "FocusScope { id: root; focus: true; AppPaletteScope.themeId: \"dark_premium\"\n"
    "  property ServiceScope services\n"
    "  SeriesDetailScreen { objectName: \"screen\"; anchors.fill: parent; focus: true;\n"
    "                       services: root.services } }";

// The panel's series with one movie beside them.
test::VodScreenSession::Options seriesOptions(int series, int seasons, int episodes) {
  test::VodScreenSession::Options options;
  options.size = {.vodCategories = 1,
                  .moviesPerCategory = 1,
                  .seriesCategories = 1,
                  .seriesPerCategory = series,
                  .seasonsPerSeries = seasons,
                  .episodesPerSeason = episodes};
  options.overrides.push_back(test::VodScreenSession::localMetadata());
  return options;
}

// The page's view model once it has loaded and put its first focus on `holder`; none (with the
// failure reported) when it does not.
SeriesDetailScreenViewModel* shownPage(tarvio::test::QmlScene& scene, const char* holder) {
  if (scene.root() == nullptr) {
    ADD_FAILURE() << scene.error().toStdString();
    return nullptr;
  }
  scene.root()->forceActiveFocus();
  auto* vm = scene.root()
                 ->findChild<QQuickItem*>("screen")
                 ->property("screenState")
                 .value<SeriesDetailScreenViewModel*>();
  if (vm == nullptr) return nullptr;
  const bool shown = tarvio::test::waitUntil(
      [&] {
        return !vm->loading() && vm->browseState()->initialFocusApplied() &&
               tarvio::test::activeFocusName(scene.window()) == QLatin1String(holder);
      },
      8000);
  EXPECT_TRUE(shown) << tarvio::test::activeFocusName(scene.window()).toStdString();
  return shown ? vm : nullptr;
}

// Saves a quarter of the panel's first episode (S01E01 of 30001) as watched.
bool firstEpisodeUnderWay(test::VodScreenSession& session) {
  const auto repository = session.container().read(frame::seriesRepositoryProvider);
  if (!repository) return false;
  data::SeriesEpisode first;
  first.id = 40001;
  first.seriesId = 30001;
  first.seasonNumber = 1;
  first.episodeNumber = 1;
  first.seriesName = "Series 30001";
  support::blockingWait(repository->saveEpisodeProgress(first, 600, 2400));
  return true;
}

TEST(SeriesDetailScreenPixels, TheFocusedTileCarriesTheRingAndItMovesWithTheKeys) {
  test::VodScreenSession session(seriesOptions(1, 2, 6));
  ASSERT_TRUE(session.ready());
  // The first episode under way: the page opens on it with the continue banner.
  ASSERT_TRUE(firstEpisodeUnderWay(session));
  session.router().push("/series/30001");
  {
    tarvio::test::QmlScene scene(kSeriesPage, 1920, 1080, session.services());
    auto& window = scene.window();
    ASSERT_TRUE(shownPage(scene, "seriesEpisodes"));
    const auto tile = [&](int index) {
      const auto items =
          tarvio::test::visualItemsNamed(scene.root(), QStringLiteral("episodeTile:%1").arg(index));
      return items.isEmpty() ? QRect() : sceneRect(items.first());
    };
    const auto grab = [&](const char* name) {
      tarvio::test::waitForFrames(window, 4);
      QImage image = window.grabWindow();
      image.save(QDir::current().filePath(QStringLiteral("series_detail_%1.png").arg(name)));
      return image;
    };
    ASSERT_TRUE(tarvio::test::waitUntil([&] { return !tile(1).isEmpty(); }, 4000));
    const QRect first = tile(0);
    const QRect second = tile(1);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());

    QImage image = grab("entry");
    EXPECT_GT(ringPixels(image, first), first.height() / 2);
    EXPECT_EQ(ringPixels(image, second), 0);
    // The series' name in light text on the dark page.
    auto* name = scene.root()->findChild<QQuickItem*>("seriesName");
    ASSERT_TRUE(name);
    const PixelRegion title{"name", sceneRect(name), [](QColor c) { return c.lightness() > 180; },
                            40};
    EXPECT_GE(countMatching(image, title), title.atLeast);
    // The banner: its accent border stands out of the page, its line is written.
    auto* banner = scene.root()->findChild<QQuickItem*>("seriesContinueBanner");
    auto* bannerLine = scene.root()->findChild<QQuickItem*>("seriesBannerLine");
    ASSERT_TRUE(banner && bannerLine);
    const QRect box = sceneRect(banner);
    ASSERT_GT(box.height(), 40);
    const QColor page = image.pixelColor(box.left() + box.width() / 2, box.bottom() + 6);
    const PixelRegion border{"banner border",
                             QRect(box.left(), box.top() + 12, 2, box.height() - 24),
                             [&](QColor c) { return !nearColour(c, page, 40); }, box.height() - 30};
    EXPECT_GE(countMatching(image, border), border.atLeast);
    const PixelRegion line{"banner line", sceneRect(bannerLine),
                           [](QColor c) { return c.lightness() > 110; }, 20};
    EXPECT_GE(countMatching(image, line), line.atLeast);

    // The focused episode has no still: its preview's film strip slides on between two grabs.
    auto* strip = scene.root()->findChild<QQuickItem*>("filmStripPainter");
    ASSERT_TRUE(strip && strip->isVisible());
    const QRect stripBox = sceneRect(strip);
    ASSERT_GT(stripBox.width(), 100);
    const QImage before = image.copy(stripBox);
    QImage after;
    const bool moved = tarvio::test::waitUntil(
        [&] {
          tarvio::test::waitForFrames(window, 2);
          after = window.grabWindow().copy(stripBox);
          int differing = 0;
          for (int y = 0; y < before.height(); y += 4) {
            for (int x = 0; x < before.width(); x += 4) {
              differing += !nearColour(before.pixelColor(x, y), after.pixelColor(x, y), 24);
            }
          }
          return differing > 20;
        },
        4000);
    EXPECT_TRUE(moved) << "the film strip stands still";

    tarvio::test::pressKey(window, Qt::Key_Right);
    image = grab("right");
    EXPECT_EQ(ringPixels(image, first), 0);
    EXPECT_GT(ringPixels(image, second), second.height() / 2);

    scene.releasePictures();
  }
}

// The list and carousel layouts (the account's choice) and the narrow page: the focused row,
// card or action carries the ring on its left border, the one beside it does not, and the ring
// moves with the keys. An empty or wrong view has no such item or no ring.
TEST(SeriesDetailScreenPixels, EachLayoutRingsItsFocusedEpisodeAndTheRingMoves) {
  test::VodScreenSession session(seriesOptions(1, 2, 6));
  ASSERT_TRUE(session.ready());
  // The first episode under way: every layout opens on it; the narrow page adds "Continuă".
  ASSERT_TRUE(firstEpisodeUnderWay(session));
  struct Case {
    const char* name;
    data::SeriesBrowseLayout layout;
    int width;
    int height;
    const char* holder;
    const char* item;
    int nextKey;
  };
  const std::vector<Case> cases{
      {"list", data::SeriesBrowseLayout::list, 1280, 720, "seriesListEpisodes", "episodeRow:%1",
       Qt::Key_Down},
      {"carousel", data::SeriesBrowseLayout::carousel, 1280, 720, "seriesCarouselEpisodes",
       "episodeCard:%1", Qt::Key_Right},
      {"narrow", data::SeriesBrowseLayout::studio, 700, 900, "seriesNarrowPage", "seriesAction:%1",
       Qt::Key_Down},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& notifier = session.container().notifier(frame::tvSettingsProvider);
    auto settings = notifier.state().settings;
    settings.seriesBrowseLayout = c.layout;
    support::blockingWait(notifier.update(settings));
    session.router().push("/series/30001");
    {
      tarvio::test::QmlScene scene(kSeriesPage, c.width, c.height, session.services());
      auto& window = scene.window();
      ASSERT_TRUE(shownPage(scene, c.holder));
      const auto box = [&](int index) {
        const auto items =
            tarvio::test::visualItemsNamed(scene.root(), QString::fromLatin1(c.item).arg(index));
        return items.isEmpty() ? QRect() : sceneRect(items.first());
      };
      // The list and the carousel ease to the focused episode: the boxes are read once still.
      QRect first;
      QRect second;
      const auto settle = [&] {
        return tarvio::test::waitUntil(
            [&] {
              const QRect a = box(0);
              const QRect b = box(1);
              tarvio::test::waitForFrames(window, 3);
              const bool still = !b.isEmpty() && a == box(0) && b == box(1);
              first = a;
              second = b;
              return still;
            },
            4000);
      };
      ASSERT_TRUE(settle());
      const auto grab = [&](const char* step) {
        QImage image = window.grabWindow();
        image.save(QDir::current().filePath(
            QStringLiteral("series_detail_%1_%2.png").arg(QLatin1String(c.name), step)));
        return image;
      };
      QImage image = grab("entry");
      EXPECT_GT(ringPixels(image, first), first.height() / 2);
      EXPECT_EQ(ringPixels(image, second), 0);
      tarvio::test::pressKey(window, c.nextKey);
      ASSERT_TRUE(settle());
      image = grab("moved");
      EXPECT_EQ(ringPixels(image, first), 0);
      EXPECT_GT(ringPixels(image, second), second.height() / 2);
      scene.releasePictures();
    }
    session.router().pop();
  }
}

// The panel's first series is named with a right-to-left override, line breaks, a tab and a long
// tail; the second is plain. Both names begin "Series 3000", so the start of both headers draws
// alike unless the odd one is turned round, aligned to the other side or broken at its line break.
TEST(SeriesDetailScreenPixels, ANameThatWouldTurnTheHeaderRoundDrawsFromItsStartOnOneLine) {
  auto options = seriesOptions(2, 1, 2);
  options.size.oddNames = true;
  test::VodScreenSession session(options);
  ASSERT_TRUE(session.ready());
  struct Header {
    QImage start;
    int lineCount = 0;
    bool truncated = false;
    QString text;
  };
  const auto header = [&](const char* location, const QString& begins) -> std::optional<Header> {
    session.router().push(location);
    tarvio::test::QmlScene scene(kSeriesPage, 1280, 720, session.services());
    if (!scene.root()) return std::nullopt;
    QQuickItem* name = nullptr;
    const bool shown = tarvio::test::waitUntil(
        [&] {
          name = scene.root()->findChild<QQuickItem*>("seriesName");
          return name && name->property("text").toString().contains(begins);
        },
        8000);
    if (!shown) return std::nullopt;
    tarvio::test::waitForFrames(scene.window(), 4);
    const QImage image = scene.window().grabWindow();
    const QRect at = sceneRect(name);
    Header h;
    h.start = image.copy(QRect(at.left(), at.top(), 40, at.height()));
    h.lineCount = name->property("lineCount").toInt();
    h.truncated = name->property("truncated").toBool();
    h.text = name->property("text").toString();
    scene.releasePictures();
    session.router().pop();
    return h;
  };
  const auto odd = header("/series/30001", QStringLiteral("second line"));
  const auto plain = header("/series/30002", QStringLiteral("Series 30002"));
  ASSERT_TRUE(odd && plain) << "a series page did not show its name";
  EXPECT_EQ(odd->lineCount, 1);
  EXPECT_TRUE(odd->truncated) << "the long name is not elided";
  EXPECT_FALSE(odd->text.contains(QChar('\n')) || odd->text.contains(QChar('\t')) ||
               odd->text.contains(QChar(0x202E)))
      << odd->text.toStdString();
  ASSERT_EQ(odd->start.size(), plain->start.size());
  int light = 0;
  int different = 0;
  for (int y = 0; y < plain->start.height(); ++y) {
    for (int x = 0; x < plain->start.width(); ++x) {
      const QColor a = odd->start.pixelColor(x, y);
      const QColor b = plain->start.pixelColor(x, y);
      light += b.lightness() > 120;
      different += !nearColour(a, b, 40);
    }
  }
  const int all = plain->start.width() * plain->start.height();
  EXPECT_GT(light, 20) << "no name drawn at the plain header's start";
  EXPECT_LT(different, all / 50) << different << " of " << all << " pixels differ";
}

}  // namespace
}  // namespace tarvio::vod
