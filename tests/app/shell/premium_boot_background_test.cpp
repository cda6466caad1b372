/*
 * Checks the boot screen by recomputing its geometry, reading back painted pixels and walking live
 * QML items. Field, the painted sky, is driven through static helpers for orbits, exit pull and
 * sizes, and through paint() into off-screen images that compare() measures channel by channel.
 * The ground under the sky is checked against a reference built here from a flat fill and a radial
 * gradient. The last two tests load the progress panel into an engine and find its badges and
 * connectors by object name, while a collector turns any QML warning into a failure.
 */
#include "shell/premium_boot_background.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include <QImage>
#include <QJSValue>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QRadialGradient>

#include "shell/brand_logo_glyph.h"
#include "shell/premium_boot_orbital_field.h"
#include "shell/premium_boot_progress_panel_view_model.h"
#include "support/quick/qml_test_util.h"

namespace tarvio::shell {
namespace {

using Field = PremiumBootOrbitalField;

// Positions here run to hundreds of pixels, where double rounding stays far below this, so a
// larger miss means a different formula.
constexpr double kNear = 1e-9;

// Items a Repeater made hang in the item tree only.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
  // A null item gives null instead of a crash, so the result of a failed qobject_cast can be
  // passed straight in. The search is depth first and returns the first match, which makes
  // duplicate names resolve to the earliest branch.
  if (!item) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = findItem(child, name)) return found;
  }
  return nullptr;
}

TEST(PremiumBootBackground, AtTheEndOfTheExitEverythingButTheStarsSitsOnTheFocalPoint) {
  const Field field;
  const QSizeF size(1280, 720);
  // Half the width and 0.38 of the height: 0.38 · 720 = 273.6. The other tests place the focal
  // point by the same shares.
  const QPointF focal(640, 273.6);
  for (const auto& planet : Field::defaultPlanets()) {
    // An exit of 1 must cancel the orbit completely, so the time 3.7 is arbitrary; any leftover
    // orbital offset would show up in these checks.
    const QPointF centre = Field::pullToward(planet.positionAt(size, 3.7), focal, 1.0);
    EXPECT_NEAR(centre.x(), focal.x(), kNear);
    EXPECT_NEAR(centre.y(), focal.y(), kNear);
    EXPECT_DOUBLE_EQ(Field::planetRadius(planet, 1.0), planet.radius * 0.65);
  }
  for (int i = 0; i < Field::kDust; ++i) {
    // Motes get a wider tolerance than planets, 1e-6 of a pixel, which is still far below anything
    // visible.
    const QPointF mote = field.dustAt(i, size, focal, 3.7, 1.0, 0.5);
    EXPECT_NEAR(mote.x(), focal.x(), 1e-6);
    EXPECT_NEAR(mote.y(), focal.y(), 1e-6);
  }
  EXPECT_DOUBLE_EQ(PremiumBootBackground::glowRadius(1.0), 0.75);
  EXPECT_DOUBLE_EQ(PremiumBootBackground::glowAmber(1.0), 0.26);
  // Halfway through, a quarter of the way there.
  const auto& saturn = Field::defaultPlanets()[0];
  const QPointF start = saturn.positionAt(size, 0);
  const QPointF half = Field::pullToward(start, focal, 0.5);
  // The pull at 0.5 is 0.25, not 0.5, so the exit starts slowly and speeds up. A linear pull would
  // also pass the end-point checks above; this line tells the two apart.
  EXPECT_NEAR(half.x(), start.x() + (focal.x() - start.x()) * 0.25, kNear);
}

TEST(PremiumBootBackground, OrbitsFollowTheirTiltedEllipsesAndTheSkyIsTheSameEveryStart) {
  const auto& saturn = Field::defaultPlanets()[0];
  // The sides differ on purpose: rx scales with the width and ry with the height, and a square sky
  // would hide a mix-up of the two.
  const QSizeF size(1000, 500);
  // θ = phase at t = 0: the position from the orbit formula worked by hand.
  const double theta = saturn.phase;
  // The radius wobbles by up to 5.5 percent either way along the orbit. The same factor multiplies
  // both axes, before the tilt turns the result about the centre at (220, 310), which is 0.22 of
  // the width and 0.62 of the height.
  const double w = 1 + 0.055 * std::sin(2.1 * theta + 1.3 * saturn.phase);
  const double ex = saturn.rx * 1000 * w * std::cos(theta);
  const double ey = saturn.ry * 500 * w * std::sin(theta);
  const QPointF at = saturn.positionAt(size, 0);
  EXPECT_NEAR(at.x(), 220 + ex * std::cos(saturn.tilt) - ey * std::sin(saturn.tilt), kNear);
  EXPECT_NEAR(at.y(), 310 + ex * std::sin(saturn.tilt) + ey * std::cos(saturn.tilt), kNear);

  const Field a;
  const Field b;
  // The sizes are asserted, not just expected, because the loop below indexes the dust by position
  // and must not run on a shorter list.
  ASSERT_EQ(a.stars().size(), 140U);
  ASSERT_EQ(a.dust().size(), 90U);
  // Two fields built separately hold equal stars, so the scatter must not depend on a clock, a
  // random seed or earlier instances.
  EXPECT_EQ(a.stars(), b.stars());
  for (int i = 0; i < Field::kDust; ++i) {
    const auto& mote = a.dust()[static_cast<std::size_t>(i)];
    // Motes are dealt to the four planets in turn: mote 5 belongs to planet 1, and 90 motes split
    // 23, 23, 22, 22.
    EXPECT_EQ(mote.planetIndex, i % 4);
    EXPECT_GE(mote.speed, 0.06);
    EXPECT_LE(mote.speed, 0.18);
    EXPECT_GE(mote.size, 0.7);
    EXPECT_LE(mote.size, 2.1);
  }
}

TEST(PremiumBootBackground, AStalledFrameDoesNotMoveTheClock) {
  PremiumBootBackground background;
  struct Step {
    double elapsed;
    double time;
  };
  // tick() takes the total elapsed time, not a step. The jump from 0.032 to 0.532 is dropped
  // whole, and the next 0.016 counts again, giving 0.048; from then on the clock runs 0.5 behind.
  // Repeating a value adds nothing.
  const Step steps[] = {
      {0.016, 0.016}, {0.032, 0.032}, {0.532, 0.032}, {0.548, 0.048}, {0.548, 0.048}};
  for (const Step& s : steps) {
    background.tick(s.elapsed);
    EXPECT_NEAR(background.time(), s.time, 1e-12) << s.elapsed;
  }
}

TEST(PremiumBootBackground, ThePaintingFillsTheSky) {
  const Field field;
  QImage image(640, 360, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  {
    // The inner scope ends the painter, so the drawing is complete before pixels are read.
    QPainter painter(&image);
    field.paint(painter, QSizeF(640, 360), QPointF(320, 137), 1.0, 0.0, 0.5);
  }
  // Saturn's disc around its orbit position is lit; an empty corner of sky stays dark-ish.
  const QPointF saturn = Field::defaultPlanets()[0].positionAt(QSizeF(640, 360), 1.0);
  // Ten pixels up and left of the centre is still on the disc.
  const QColor body = image.pixelColor(saturn.toPoint() + QPoint(-10, -10));
  EXPECT_GT(body.lightness(), 90);
  int lit = 0;
  for (int y = 0; y < image.height(); y += 2) {
    // Every second pixel in both directions gives 320 · 180 = 57600 samples, so the limit of 800
    // asks for about 1.4 percent of the sky to be lit.
    for (int x = 0; x < image.width(); x += 2) lit += image.pixelColor(x, y).lightness() > 40;
  }
  EXPECT_GT(lit, 800);
}

// How far two pictures of the sky lie apart: the largest channel difference and the share of
// pixels that differ by more than a visible step.
struct Difference {
  int largest = 0;
  double visibleShare = 0;
};

// Both images must have the same size, since b is read at a's coordinates. A pixel counts as
// visibly different only above the threshold, not at it; the largest difference ignores the
// threshold.
Difference compare(const QImage& a, const QImage& b, int visible) {
  Difference d;
  int over = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                 std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
      d.largest = std::max(d.largest, most);
      over += most > visible;
    }
  }
  d.visibleShare = double(over) / (a.width() * a.height());
  return d;
}

QImage sky(const Field& field, QSize size, double t, double exit, double pixelRatio = 1) {
  QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  QPainter painter(&image);
  // The scale lets the field paint in logical units while the image holds device pixels: 640 by
  // 360 at ratio 2 fills 1280 by 720. Without it the sky would cover only a quarter of the image.
  painter.scale(pixelRatio, pixelRatio);
  field.paint(painter, QSizeF(size), QPointF(size.width() / 2.0, size.height() * 0.38), t, exit,
              0.5);
  return image;
}

// The planets come from pictures kept between frames and scaled in the exit: frame after frame
// they must look as the direct painting does, on high-density screens too.
TEST(PremiumBootOrbitalField, ThePlanetPicturesLookLikeTheDirectPainting) {
  // Both fields live across all frames. A new field per frame would have no earlier picture to
  // reuse, and the reuse is what is under test.
  Field pictures;
  Field direct;
  direct.setPlanetPictures(false);
  struct Frame {
    double t;
    double exit;
    double pixelRatio;
  };
  // In time order, so a picture made at one frame is reused at the next ones.
  const Frame frames[] = {{0.0, 0, 1},   {0.37, 0, 1},   {1.9, 0, 1},    {2.4, 0, 1},
                          {13.05, 0, 1}, {13.2, 0.3, 1}, {13.3, 0.7, 1}, {13.4, 1, 1},
                          {20.0, 0, 2},  {20.5, 0.5, 2}};
  for (const Frame& f : frames) {
    SCOPED_TRACE(testing::Message() << "t " << f.t << " exit " << f.exit << " x" << f.pixelRatio);
    const QSize size(640, 360);
    // Differences up to 24 are not counted. At ratio 1 the share below allows 460 of 230400 pixels
    // to exceed that, and none may reach 110.
    const Difference d = compare(sky(pictures, size, f.t, f.exit, f.pixelRatio),
                                 sky(direct, size, f.t, f.exit, f.pixelRatio), 24);
    // Resampling softens an edge pixel here and there; nothing moves or changes colour.
    EXPECT_LT(d.visibleShare, 0.002);
    EXPECT_LT(d.largest, 110);
  }
}

// One pass of the glow over the veil, and the kept picture of it, give what the veil and then
// the glow give.
TEST(PremiumBootBackground, TheGroundIsTheVeilUnderTheGlow) {
  const QSize size(480, 270);
  const QPointF focal(240, 102.6);
  for (const double exit : {0.0, 0.6, 1.0}) {
    SCOPED_TRACE(exit);
    QImage reference(size, QImage::Format_ARGB32_Premultiplied);
    reference.fill(Qt::black);
    {
      QPainter p(&reference);
      p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), QColor(0x03, 0x05, 0x08, 89));
      // The glow radius is a share of the height: at the end of the exit 0.75 · 270 = 202.5
      // pixels.
      QRadialGradient glow(focal, PremiumBootBackground::glowRadius(exit) * 270);
      QColor amber(0xF5, 0xA6, 0x23);
      amber.setAlphaF(PremiumBootBackground::glowAmber(exit));
      QColor violet(0x4A, 0x2E, 0x6E);
      violet.setAlphaF(0.08);
      glow.setColorAt(0, amber);
      glow.setColorAt(0.42, violet);
      glow.setColorAt(1, QColor(0, 0, 0, 0));
      p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), glow);
    }
    QImage once(size, QImage::Format_ARGB32_Premultiplied);
    once.fill(Qt::black);
    {
      QPainter p(&once);
      PremiumBootBackground::paintGround(p, QSizeF(size), focal, exit);
    }
    // Blending veil and glow separately rounds to 8 bits twice, a single pass once, so a small
    // channel difference is allowed.
    EXPECT_LE(compare(once, reference, 0).largest, 2);
    // The background fills the ground straight in on a new value and from its kept picture on
    // the frames after; all three frames agree.
    PremiumBootBackground background;
    background.setSize(QSizeF(size));
    background.setFocalPoint(focal);
    background.setExitProgress(exit);
    QImage frames[3];
    // Nothing is set or ticked between the frames and each starts on fresh black, so any
    // difference comes from how the background draws them. The last two must match exactly.
    for (QImage& frame : frames) {
      frame = QImage(size, QImage::Format_ARGB32_Premultiplied);
      frame.fill(Qt::black);
      QPainter p(&frame);
      background.paint(&p);
    }
    EXPECT_LE(compare(frames[0], frames[1], 0).largest, 2);
    EXPECT_LE(compare(frames[1], frames[2], 0).largest, 0);
  }
}

TEST(BrandLogoGlyph, GlowsFrom64Pixels) {
  BrandLogoGlyph glyph;
  struct Case {
    double size;
    bool glow;
  };
  // The limit is inclusive, and one glyph is resized throughout, so the glow has to follow a size
  // change.
  for (const Case c : {Case{63, false}, Case{64, true}, Case{132, true}}) {
    glyph.setSize(QSizeF(c.size, c.size));
    EXPECT_EQ(glyph.glow(), c.glow) << c.size;
  }
}

TEST(PremiumBootProgressPanel, BadgesAndPercentageFollowTheProgress) {
  auto engine = tarvio::test::makeQmlEngine();
  tarvio::test::WarningCollector warnings;
  warnings.watch(*engine);
  QQmlComponent component(engine.get(),
                          QUrl(QStringLiteral("qrc:/Tarvio/Shell/PremiumBootProgressPanel.qml")));
  struct Case {
    double progress;
    const char* auth;
    const char* live;
    const char* movies;
    const char* series;
    const char* percent;
  };
  // 0.004 is 0.4 percent and rounds down to 0%. At 0.6 movies and series load together because
  // their ranges overlap.
  const Case cases[] = {
      {0.0, "loading", "waiting", "waiting", "waiting", "0%"},
      {0.004, "loading", "waiting", "waiting", "waiting", "0%"},
      {0.2, "done", "loading", "waiting", "waiting", "20%"},
      {0.6, "done", "done", "loading", "loading", "60%"},
      {1.0, "done", "done", "done", "done", "100%"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QObject> panel(
        component.createWithInitialProperties({{"progress", c.progress}, {"width", 560}}));
    ASSERT_NE(panel, nullptr) << component.errorString().toStdString();
    const auto state = [&](const char* name) {
      auto* item = findItem(qobject_cast<QQuickItem*>(panel.get()),
                            QStringLiteral("bootSection_") + QLatin1String(name));
      // A lost badge then fails as a readable text mismatch instead of a null access.
      if (!item) return std::string("missing");
      return std::string(PremiumBootProgressPanelViewModel::stateName(
          static_cast<PremiumBootSectionState>(item->property("badgeState").toInt())));
    };
    EXPECT_EQ(state("auth"), c.auth) << c.progress;
    EXPECT_EQ(state("liveTv"), c.live) << c.progress;
    EXPECT_EQ(state("movies"), c.movies) << c.progress;
    EXPECT_EQ(state("series"), c.series) << c.progress;
    auto* percent = panel->findChild<QObject*>(QStringLiteral("bootPercent"));
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->property("text").toString().toStdString(), c.percent) << c.progress;
  }
  // Each panel is destroyed at the end of its loop pass, so warnings raised during teardown count
  // too.
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// A lit connector draws its amber-to-violet line, an unlit one the faint white; the badges
// carry the labels the splash hands in.
TEST(PremiumBootProgressPanel, ConnectorsLightAndLabelsFollowTheSplash) {
  auto engine = tarvio::test::makeQmlEngine();
  tarvio::test::WarningCollector warnings;
  warnings.watch(*engine);
  QQmlComponent component(engine.get(),
                          QUrl(QStringLiteral("qrc:/Tarvio/Shell/PremiumBootProgressPanel.qml")));
  const QStringList labels{"Sign-in", "Live TV", "Movies", "Series"};
  std::unique_ptr<QObject> panel(component.createWithInitialProperties(
      {{"progress", 0.4}, {"width", 560}, {"sectionLabels", labels}}));
  ASSERT_NE(panel, nullptr) << component.errorString().toStdString();
  auto* root = qobject_cast<QQuickItem*>(panel.get());
  // Every failed step returns an invalid colour, which reads as opaque black. That matches neither
  // the amber nor the faint white, so a missing connector or gradient fails the checks below.
  const auto firstStop = [&](const char* name) {
    QQuickItem* line = findItem(root, QStringLiteral("bootConnector_") + QLatin1String(name));
    if (!line) return QColor();
    // The gradient property holds a script value (a gradient object or a preset).
    QObject* gradient = line->property("gradient").value<QJSValue>().toQObject();
    if (!gradient) return QColor();
    QQmlListReference stops(gradient, "stops");
    return stops.count() ? stops.at(0)->property("color").value<QColor>() : QColor();
  };
  EXPECT_EQ(firstStop("liveTv").rgba(), QColor(0xF5, 0xA6, 0x23).rgba());  // from 0.18
  EXPECT_EQ(firstStop("movies").rgba(), QColor(0xF5, 0xA6, 0x23).rgba());  // from 0.38
  // 0.08 · 255 = 20.4 rounds to 20. Red at 255 then confirms white, as the amber has 245.
  EXPECT_EQ(firstStop("series").alpha(), qRound(0.08 * 255));              // from 0.58
  EXPECT_EQ(firstStop("series").red(), 255);
  for (int i = 0; i < 4; ++i) {
    const char* names[] = {"auth", "liveTv", "movies", "series"};
    QQuickItem* badge = findItem(root, QStringLiteral("bootSection_") + QLatin1String(names[i]));
    ASSERT_NE(badge, nullptr);
    bool found = false;
    for (QQuickItem* child : badge->childItems()) {
      // Only direct children of the badge are searched. A child without a text property yields an
      // empty string and cannot match a label.
      found = found || child->property("text").toString() == labels[i];
    }
    EXPECT_TRUE(found) << names[i];
  }
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

}  // namespace
}  // namespace tarvio::shell
