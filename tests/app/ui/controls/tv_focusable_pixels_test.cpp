// Real pixels of the focus ring under Xvfb (OpenGL): the ring is as wide as its strength says and
// drawn in the ring colour; one PNG per strength lands in the working directory for review.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlComponent>
#include <QQuickWindow>

#include "support/quick/qml_test_util.h"
#include "ui/controls/tv_focusable.h"
#include "ui/ui_preferences.h"

namespace tarvio::ui {
namespace {

// Two equal items differ only in their palette scope: the second sits under a transparent scaffold
// colour, which turns its ring amber. The black background makes the ring and its glow easy to
// tell from empty space.
constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Rectangle {
  width: 640; height: 360; color: "black"
  AppPaletteScope.themeId: "dark_premium"
  TvFocusable { objectName: "red"; x: 100; y: 100; width: 200; height: 120 }
  Item {
    AppPaletteScope.themeId: "dark_premium"
    AppPaletteScope.scaffoldColor: "transparent"
    TvFocusable { objectName: "amber"; x: 380; y: 100; width: 200; height: 120 }
  }
}
)";

// Compares each channel by itself and ignores alpha. A red of 229 accepts 223 to 235, so small
// rounding in the drawing passes while a half-faded ring on black does not.
bool near(QColor a, QColor b) {
  constexpr int kTolerance = 6;
  return std::abs(a.red() - b.red()) <= kTolerance &&
         std::abs(a.green() - b.green()) <= kTolerance &&
         std::abs(a.blue() - b.blue()) <= kTolerance;
}

// The run of ring-coloured pixels going right from the item's left edge, at mid height.
int ringWidthAt(const QImage& image, const QQuickItem& item, QColor colour) {
  // Scene coordinates are logical, so both are scaled to device pixels before the image is read.
  // The count starts on the edge itself: if that pixel is not in the ring colour, the result is 0.
  const QPointF origin = item.mapToScene(QPointF(0, item.height() / 2));
  const int y = static_cast<int>(origin.y() * image.devicePixelRatio());
  int x = static_cast<int>(origin.x() * image.devicePixelRatio());
  int width = 0;
  while (x < image.width() && near(image.pixelColor(x, y), colour)) {
    ++width;
    ++x;
  }
  return width;
}

TEST(TvFocusablePixels, RingWidthAndColourPerStrength) {
  // Declared before the engine so that it outlives it, and attached before the component loads so
  // that warnings from loading count too.
  test::WarningCollector warnings;
  auto engine = test::makeQmlEngine();
  warnings.watch(*engine);
  QQmlComponent component(engine.get());
  component.setData(kScene, QUrl(QStringLiteral("qrc:/focus_ring_pixels.qml")));
  std::unique_ptr<QObject> root(component.create());
  ASSERT_TRUE(root) << component.errorString().toStdString();
  auto window = test::makeBlackWindow(640, 360);
  // This sets only the visual parent; the unique_ptr still owns the item. Without it the scene
  // belongs to no window and can neither draw nor take focus.
  qobject_cast<QQuickItem*>(root.get())->setParentItem(window->contentItem());
  auto* red = root->findChild<TvFocusable*>(QStringLiteral("red"));
  auto* amber = root->findChild<TvFocusable*>(QStringLiteral("amber"));
  ASSERT_TRUE(red && amber);

  struct Case {
    data::FocusHighlight strength;
    TvFocusable* item;
    QRgb colour;
    int width;
    const char* png;
  };
  const Case cases[] = {
      {data::FocusHighlight::normal, red, 0xFFE50914, 3, "focus_ring_normal.png"},
      {data::FocusHighlight::strong, red, 0xFFE50914, 5, "focus_ring_strong.png"},
      {data::FocusHighlight::extraStrong, red, 0xFFE50914, 6, "focus_ring_extra_strong.png"},
      {data::FocusHighlight::normal, amber, 0xFFF5A623, 3, "focus_ring_cosmic.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.png);
    // The strength is shared by the whole process, so it is put back to normal at the end of the
    // test.
    UiPreferences::instance()->setFocusHighlight(c.strength);
    c.item->forceActiveFocus();
    // Past the 180 ms fade-in, then a few frames.
    QElapsedTimer shown;
    shown.start();
    test::waitUntil([&] { return shown.elapsed() > TvFocusable::kRingAnimationMs + 120; }, 2000);
    ASSERT_TRUE(test::waitForFrames(*window, 3));
    // A loaded machine draws the fade's last frames late: look again until the ring settles.
    QImage image = window->grabWindow();
    // Each round measures the current grab first and replaces it only after another frame, so on
    // success or timeout the image holds the last grab, which is the one saved and checked below.
    test::waitUntil(
        [&] {
          if (ringWidthAt(image, *c.item, QColor::fromRgba(c.colour)) == c.width) return true;
          if (!test::waitForFrames(*window, 1)) return false;
          image = window->grabWindow();
          return false;
        },
        3000);
    image.save(QDir::current().filePath(QString::fromLatin1(c.png)));
    EXPECT_EQ(ringWidthAt(image, *c.item, QColor::fromRgba(c.colour)), c.width);
    const QPointF inside = c.item->mapToScene(QPointF(c.item->width() / 2, c.item->height() / 2));
    EXPECT_EQ(image.pixelColor(inside.toPoint()).rgb(), QColor(Qt::black).rgb())
        << "no glow over the content";
    // For the red item this is the point (98, 160), two units left of its edge, where only the
    // glow can colour the black background.
    const QPointF outside = c.item->mapToScene(QPointF(-2, c.item->height() / 2));
    EXPECT_NE(image.pixelColor(outside.toPoint()).rgb(), QColor(Qt::black).rgb())
        << "the glow shows outside the ring";
  }
  UiPreferences::instance()->setFocusHighlight(data::FocusHighlight::normal);
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}

}  // namespace
}  // namespace tarvio::ui
