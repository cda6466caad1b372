// Real pixels of the shared controls under Xvfb (OpenGL), where their look is the point: the
// primary button's white border and glow, the poster rings, the PIN dots and the radio mark. A
// PNG of each lands in the working directory for review.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/quick/qml_test_util.h"

namespace tarvio::ui {
namespace {

constexpr QRgb kPrimaryRed = 0xFFE50914;
constexpr QRgb kCool = 0xFFF0F6FF;
constexpr QRgb kAmber = 0xFFF5A623;

bool near(QColor a, QColor b, int tolerance = 8) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

class ControlsPixelsTest : public ::testing::Test {
 protected:
  void show(const char* qml, int width, int height) {
    m_engine = test::makeQmlEngine();
    m_warnings.watch(*m_engine);
    QQmlComponent component(m_engine.get());
    component.setData(qml, QUrl(QStringLiteral("qrc:/controls_pixels.qml")));
    m_root.reset(component.create());
    ASSERT_TRUE(m_root) << component.errorString().toStdString();
    m_window = test::makeBlackWindow(width, height);
    root()->setParentItem(m_window->contentItem());
    root()->setSize(QSizeF(width, height));
  }
  void TearDown() override {
    m_root.reset();
    QStringList unexpected;
    for (const QString& warning : m_warnings.messages()) {
      if (!warning.contains(QStringLiteral("none.png"))) unexpected << warning;  // the missing one
    }
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(u'\n').toStdString();
  }
  QQuickItem* root() const { return qobject_cast<QQuickItem*>(m_root.get()); }
  QQuickItem* find(const char* name) const {
    return m_root->findChild<QQuickItem*>(QString::fromLatin1(name));
  }
  // Past the looks' animations, then a few frames; saved for review.
  QImage grab(const char* png, int settleMs = 400) {
    QElapsedTimer shown;
    shown.start();
    test::waitUntil([&] { return shown.elapsed() > settleMs; }, settleMs + 2000);
    EXPECT_TRUE(test::waitForFrames(*m_window, 3));
    QImage image = m_window->grabWindow();
    image.save(QDir::current().filePath(QString::fromLatin1(png)));
    return image;
  }
  static QPoint at(const QQuickItem* item, QPointF local) {
    return item->mapToScene(local).toPoint();
  }

  test::WarningCollector m_warnings;
  std::unique_ptr<QQmlEngine> m_engine;
  std::unique_ptr<QObject> m_root;
  std::unique_ptr<QQuickWindow> m_window;
};

TEST_F(ControlsPixelsTest, PrimaryButtonHasAWhiteBorderAndAPrimaryGlowWhenFocused) {
  show(R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Item {
  AppPaletteScope.themeId: "dark_premium"
  TvPrimaryButton { objectName: "button"; x: 120; y: 120; label: "Salvează"; action: () => {}; autofocus: true }
}
)",
       480, 320);
  QQuickItem* box = find("button")->findChild<QQuickItem*>(QStringLiteral("primaryBox"));
  ASSERT_TRUE(box);
  const QImage image = grab("primary_button_focused.png");
  const int y = at(box, QPointF(0, box->height() / 2)).y();
  const int left = at(box, QPointF(0, 0)).x();
  int white = 0;
  for (int x = left; x < left + 6 && image.pixelColor(x, y).lightness() > 180; ++x) ++white;
  EXPECT_GE(white, 2) << "2.5 px of white";
  EXPECT_LE(white, 3);
  EXPECT_TRUE(near(image.pixelColor(left + 5, y), QColor::fromRgba(kPrimaryRed), 12))
      << "the focused fill is the primary colour: "
      << image.pixelColor(left + 5, y).name().toStdString();
  const QColor glow = image.pixelColor(left - 4, y);
  EXPECT_GT(glow.red(), glow.green() + 15) << "a red glow outside: " << glow.name().toStdString();
  EXPECT_EQ(image.pixelColor(10, 10).rgb(), QColor(Qt::black).rgb()) << "nothing far outside";
}

TEST_F(ControlsPixelsTest, PosterRingsAreTwoPixelsWithTheGridOrListRadiusAndAmberWhenCosmic) {
  show(R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Item {
  AppPaletteScope.themeId: "dark_premium"
  Rectangle { x: 40; y: 40; width: 160; height: 240; color: "#202020"
    TvPosterFocusFrame { objectName: "grid"; anchors.fill: parent; focused: true; grid: true } }
  Rectangle { x: 240; y: 40; width: 320; height: 72; color: "#202020"
    TvPosterFocusFrame { objectName: "list"; anchors.fill: parent; focused: true; grid: false } }
  Rectangle { x: 240; y: 160; width: 320; height: 72; color: "#202020"
    TvPosterFocusFrame { objectName: "off"; anchors.fill: parent; focused: false; grid: false } }
  Item {
    AppPaletteScope.themeId: "dark_premium"
    AppPaletteScope.scaffoldColor: "transparent"
    Rectangle { x: 600; y: 40; width: 160; height: 240; color: "#202020"
      TvPosterFocusFrame { objectName: "cosmic"; anchors.fill: parent; focused: true; grid: true } }
  }
}
)",
       800, 320);
  const QImage image = grab("poster_rings.png", 100);
  struct Case {
    const char* name;
    QRgb colour;
    int cornerFrom;  // where the ring starts on its top row: later for a larger radius
    int cornerTo;
  };
  const Case cases[] = {{"grid", kCool, 2, 3}, {"list", kCool, 5, 6}, {"cosmic", kAmber, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QQuickItem* frame = find(c.name);
    const QColor colour = QColor::fromRgba(c.colour);
    const QPoint mid = at(frame, QPointF(0, frame->height() / 2));
    int width = 0;
    for (int x = mid.x(); x < mid.x() + 6 && near(image.pixelColor(x, mid.y()), colour, 24); ++x) {
      ++width;
    }
    EXPECT_EQ(width, 2);
    const QPoint top = at(frame, QPointF(0, 1));
    int start = 0;
    while (start < 12 && !near(image.pixelColor(top.x() + start, top.y()), colour, 60)) ++start;
    EXPECT_GE(start, c.cornerFrom);
    EXPECT_LE(start, c.cornerTo);
  }
  QQuickItem* off = find("off");
  const QPoint edge = at(off, QPointF(0, off->height() / 2));
  EXPECT_TRUE(near(image.pixelColor(edge), QColor(0x20, 0x20, 0x20), 2)) << "no ring unfocused";
}

TEST_F(ControlsPixelsTest, OneFilledPinDotPerDigit) {
  show(R"(
import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Ui 1.0
Item {
  AppPaletteScope.themeId: "dark_premium"
  PinEntryDialog { id: dialog; objectName: "dialog"; title: "PIN"; subtitle: "Introduceți PIN-ul" }
  Timer { running: true; interval: 1; onTriggered: dialog.open() }
}
)",
       640, 560);
  ASSERT_TRUE(test::waitUntil([&] { return find("pinDots") != nullptr; }, 3000));
  QQuickItem* dots = find("pinDots");
  ASSERT_TRUE(test::waitUntil([&] { return dots->isVisible() && dots->width() > 0; }, 3000));
  for (int digits = 0; digits <= 3; ++digits) {
    SCOPED_TRACE(digits);
    const QString png = QStringLiteral("pin_dots_%1.png").arg(digits);
    const QImage image = grab(png.toLatin1().constData(), 300);
    int filled = 0;
    const QList<QQuickItem*> children = dots->childItems();
    for (QQuickItem* dot : children) {
      if (dot->width() != 16) continue;
      if (near(image.pixelColor(at(dot, QPointF(8, 8))), QColor::fromRgba(kPrimaryRed), 12)) {
        ++filled;
      }
    }
    EXPECT_EQ(filled, digits);
    test::pressKey(*m_window, Qt::Key_1 + digits);
  }
}

TEST_F(ControlsPixelsTest, RadioMarkIsFilledInThePrimaryColourOrEmpty) {
  show(R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Column {
  AppPaletteScope.themeId: "dark_premium"
  TvRadioTile { objectName: "on"; width: 480; title: "Română"; value: 1; groupValue: 1; changeCallback: (v) => {} }
  TvRadioTile { objectName: "off"; width: 480; title: "English"; value: 2; groupValue: 1; changeCallback: (v) => {} }
}
)",
       480, 160);
  const QImage image = grab("radio_marks.png", 100);
  auto centre = [&](const char* row) {
    QQuickItem* mark = find(row)->findChild<QQuickItem*>(QStringLiteral("radioMark"));
    return image.pixelColor(at(mark, QPointF(mark->width() / 2, mark->height() / 2)));
  };
  EXPECT_TRUE(near(centre("on"), QColor::fromRgba(kPrimaryRed), 12))
      << centre("on").name().toStdString();
  EXPECT_EQ(centre("off").rgb(), QColor(Qt::black).rgb()) << centre("off").name().toStdString();
}

TEST_F(ControlsPixelsTest, RailIconDrawsItsPictureOrTheFallback) {
  show(R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Row {
  AppPaletteScope.themeId: "dark_premium"
  x: 40; y: 40; spacing: 40
  TvRailPhotoIcon { objectName: "flag"; size: 48; asset: "qrc:/assets/flags/ro.png" }
  TvRailPhotoIcon { objectName: "missing"; size: 48; asset: "qrc:/assets/none.png"; fallbackIcon: "■"
                    fallbackColor: "#00ff00" }
}
)",
       240, 160);
  const QImage image = grab("rail_icons.png", 200);
  QQuickItem* flag = find("flag");
  // The flag's middle band, fitted into the square.
  const QColor middle = image.pixelColor(at(flag, QPointF(24, 24)));
  EXPECT_GT(middle.red(), 200) << middle.name().toStdString();
  EXPECT_GT(middle.green(), 160) << middle.name().toStdString();
  EXPECT_LT(middle.blue(), 80) << middle.name().toStdString();
  QQuickItem* missing = find("missing");
  const QColor fallback = image.pixelColor(at(missing, QPointF(24, 24)));
  EXPECT_GT(fallback.green(), 200) << "the fallback glyph: " << fallback.name().toStdString();
  EXPECT_LT(fallback.red(), 60);
}

}  // namespace
}  // namespace tarvio::ui
