// The shell's screens as the program draws them under X, signed in to the loopback test panel
// through tools/shot: each one is checked where its parts must be, so an empty or wrong view
// fails. The PNGs stay in the build folder for review.
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>
#include <QStringList>

#include "support/quick/shot_run.h"

namespace {

struct Region {
  const char* what;
  QRect rect;
  std::function<bool(QColor)> match;
  int atLeast;  // pixels
};

bool bright(QColor c) { return c.lightness() > 170; }
bool amber(QColor c) {
  return c.red() > 190 && c.green() > 120 && c.green() < 215 && c.blue() < 120;
}
bool blue(QColor c) { return c.blue() > 150 && c.red() < 150; }
bool warm(QColor c) { return c.red() > 150 && c.blue() < 120 && c.red() > c.green(); }
// The rail promotion card's deep violet-to-crimson.
bool crimson(QColor c) { return c.red() > 60 && c.red() > 3 * c.green() && c.red() > 2 * c.blue(); }
bool lit(QColor c) { return c.saturation() > 90 && c.value() > 110; }
bool amberLine(QColor c) { return c.red() > 90 && c.red() > c.green() && c.red() > 2 * c.blue(); }
// The nebula's dim violet and blue clouds (black sky has none).
bool nebula(QColor c) { return c.value() > 28 && c.hsvSaturation() > 70 && c.blue() > c.green(); }
// The nebula's magenta clouds (the classic backdrops have none).
bool cloud(QColor c) { return c.red() > 76 && c.blue() > 76 && c.green() < 0.7 * c.red(); }
bool gold(QColor c) { return c.red() > 150 && c.green() > 90 && c.green() < 200 && c.blue() < 100; }
// The classic home backdrop's deep blue and violet.
bool deepBlue(QColor c) {
  return c.blue() > 45 && c.blue() > c.red() + 20 && c.blue() > c.green() + 20;
}
bool planet(QColor c) { return c.value() > 90 && c.saturation() > 40; }
bool leather(QColor c) { return c.lightness() > 190 && c.hslSaturation() < 90; }
bool wood(QColor c) {
  return c.hsvHue() >= 12 && c.hsvHue() <= 42 && c.hsvSaturation() > 120 && c.value() > 100;
}
bool stroke(QColor c) { return c.lightness() > 110; }
bool titleBarGround(QColor c) {
  return std::abs(c.red() - 0x1A) < 6 && std::abs(c.green() - 0x0E) < 6 &&
         std::abs(c.blue() - 0x18) < 6;
}

struct Screen {
  const char* name;
  QStringList args;
  std::vector<Region> regions;
};

void PrintTo(const Screen& screen, std::ostream* os) { *os << screen.name; }

int count(const QImage& image, const Region& region) {
  int n = 0;
  const QRect r = region.rect.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (region.match(image.pixelColor(x, y))) ++n;
    }
  }
  return n;
}

class ShellPixels : public ::testing::TestWithParam<Screen> {};

TEST_P(ShellPixels, EachPartIsWhereItBelongs) {
  const Screen& screen = GetParam();
  const QString out =
      QDir::current().absoluteFilePath(QStringLiteral("shell_%1.png").arg(screen.name));
  std::string error;
  const QImage image = tarvio::test::runShot(QStringLiteral(TARVIO_SHOT_PATH),
                                             QStringList{"--signed-in"} + screen.args, out, &error);
  ASSERT_FALSE(image.isNull()) << error;
  for (const Region& region : screen.regions) {
    EXPECT_GE(count(image, region), region.atLeast) << screen.name << ": " << region.what;
  }
}

const Screen kScreens[] = {
    // The classic rail of a build before the cinematic chrome.
    {"rail",
     {"--route", "/home", "--app-version", "30.0", "--click", "helpMenuButton", "--settle", "600"},
     {{"rail labels", QRect(0, 40, 184, 640), bright, 1500},
      {"brand mark and name", QRect(10, 50, 170, 50), blue, 150},
      {"promotion card", QRect(10, 128, 164, 42), crimson, 2000},
      {"focused rail entry", QRect(4, 184, 178, 44), blue, 300},
      {"line icons of live, movies, series", QRect(18, 246, 24, 128), stroke, 90},
      {"the football", QRect(18, 402, 24, 24), leather, 120},
      {"the vintage radio", QRect(18, 454, 24, 24), wood, 120}}},
    // This build's chrome: the cinema rail (gold name, amber focus, no promotion card) over the
    // cosmic backdrop, which leaves the title bar above it in view.
    {"rail_cinema",
     {"--route", "/home", "--click", "helpMenuButton", "--settle", "800"},
     {{"the gold name", QRect(80, 60, 100, 20), gold, 80},
      {"amber focused entry", QRect(4, 130, 178, 48), amber, 300},
      {"the nebula's clouds", QRect(300, 200, 640, 200), cloud, 3000},
      {"title bar over the backdrop", QRect(0, 0, 1280, 36), bright, 400}}},
    // The classic home of a build before the cinema backdrops lies on its own backdrop.
    {"classic_home",
     {"--route", "/home", "--classic-home", "--app-version", "30.0", "--settle", "1200"},
     {{"the backdrop's blue glow at the left edge", QRect(0, 100, 14, 260), deepBlue, 2500}}},
    {"bars",
     {"--route", "/live", "--size", "1024x640", "--settle", "300"},
     {{"title bar ground", QRect(100, 30, 200, 5), titleBarGround, 600},
      {"title and chips", QRect(0, 0, 1024, 36), bright, 400},
      {"help bar keys", QRect(0, 38, 1024, 80), amber, 150}}},
    {"splash",
     {"--route", "/", "--settle", "1200"},
     {{"logo picture: the planet mark", QRect(575, 280, 130, 70), planet, 700},
      {"logo picture: the wordmark", QRect(585, 356, 110, 28), warm, 160},
      {"title", QRect(480, 435, 320, 45), bright, 1200},
      {"wavy bar", QRect(380, 585, 520, 25), warm, 300},
      {"section badges", QRect(380, 630, 520, 70), lit, 600},
      {"lit connectors between the badges", QRect(445, 650, 390, 12), amberLine, 75},
      {"planets", QRect(0, 100, 1280, 480), planet, 3000},
      {"nebula behind the sky", QRect(1000, 320, 260, 200), nebula, 200}}},
    {"search",
     {"--route", "/search", "--type", "1", "--settle", "400"},
     {{"field border", QRect(0, 120, 1280, 80), blue, 500},
      {"result rows", QRect(0, 230, 420, 380), bright, 800},
      {"section headings", QRect(0, 200, 200, 500), amber, 150}}},
    {"quick_settings",
     {"--route", "/live", "--size", "600x900", "--click", "settings_fab_/live", "--settle", "600"},
     {{"sheet entries", QRect(0, 320, 600, 560), bright, 1200},
      {"entry marks", QRect(10, 320, 40, 560), amber, 150}}},
};

INSTANTIATE_TEST_SUITE_P(Screens, ShellPixels, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
