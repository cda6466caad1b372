// The radio player bar as the program draws it under X, playing a station of the loopback
// stream server through tools/shot, under the mode chips: each part is checked where it must be,
// so an empty bar (no station), a bar without levels or without the focus ring, or a strip
// without its chosen chip fails. The PNG stays in the build
// folder for review.
#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>
#include <QStringList>

#include "support/quick/pixel_regions.h"
#include "support/quick/shot_run.h"

namespace {

using tarvio::test::countMatching;
using tarvio::test::PixelRegion;

// The red of a now-playing row, a chosen row or chip; the blue of a row's card.
bool isReddish(QColor c) {
  return c.red() > 50 && c.red() > 2 * c.blue() && c.red() > 2 * c.green();
}
bool isCard(QColor c) { return c.blue() > 40 && c.blue() > c.red(); }

// Runs a shot scene at a size (its PNG stays in the build folder as `file`) and checks each
// region of it.
template <std::size_t N>
void expectShotDrawn(const char* scene, const char* size, const char* file,
                     const PixelRegion (&regions)[N]) {
  const QString out = QDir::current().absoluteFilePath(QString::fromUtf8(file));
  std::string error;
  const QImage image = tarvio::test::runShot(QStringLiteral(TARVIO_SHOT_PATH),
                                             {"--scene", scene, "--size", size}, out, &error);
  if (image.isNull()) {
    ADD_FAILURE() << error;
    return;
  }
  for (const PixelRegion& region : regions) {
    EXPECT_GE(countMatching(image, region), region.atLeast)
        << region.what << " in " << out.toStdString();
  }
}

TEST(RadioBarPixels, TheStationItsLevelsAndTheRingAreDrawn) {
  // The chips run from x 24 on y 26 to 54 (Genuri, with its icon, from 125 to 193); the bar spans x
  // 24 to 1176 and y 112 to 176.
  const PixelRegion regions[] = {
      {"the chosen chip (Genuri)", QRect(132, 30, 56, 20),
       [](QColor c) { return c.red() > 70 && c.red() > 2 * c.blue() && c.red() > 2 * c.green(); },
       250},
      {"the station's red start", QRect(28, 164, 40, 8),
       [](QColor c) { return c.red() > 150 && c.green() < 70 && c.blue() < 80; }, 200},
      {"the station's name", QRect(76, 118, 120, 20), [](QColor c) { return c.lightness() > 200; },
       40},
      // Right of the visualizer's middle the bar's own gradient is dark: lit bars are the levels.
      {"the visualizer's levels", QRect(780, 136, 150, 30),
       [](QColor c) { return c.red() > 140 && c.red() > 3 * c.blue(); }, 150},
      {"the focus ring on play/pause", QRect(1028, 120, 48, 48),
       [](QColor c) {
         return c.red() > 220 && c.green() > 205 && c.blue() > 140 && c.blue() < 225;
       },
       30},
  };
  expectShotDrawn("radio-bar", "1200x200", "radio_bar.png", regions);
}

// The radio screen on the loopback directory with its first station playing: the title, the
// now-playing row's red highlight and the cards of the other rows.
TEST(RadioScreenPixels, TheRowsAndTheNowPlayingHighlightAreDrawn) {
  // The title stands top left, the first row spans y 158 to 234, the second 242 to 318.
  const PixelRegion regions[] = {
      {"the title", QRect(12, 2, 150, 22), [](QColor c) { return c.lightness() > 200; }, 80},
      // Left of the player bar the search field rests with its hint (x 12 to 212, y 86 to 142).
      {"the search field's hint", QRect(24, 104, 160, 20),
       [](QColor c) { return c.lightness() > 120; }, 60},
      {"the now-playing row", QRect(300, 165, 800, 60), isReddish, 20000},
      {"the next row's card", QRect(300, 250, 800, 60),
       [](QColor c) { return c.blue() > 48 && c.blue() > c.red(); }, 20000},
  };
  expectShotDrawn("radio", "1280x720", "radio_screen.png", regions);
}

// The country list with its first country chosen and that country's stations beside it, the
// first one playing: the chosen row's red look, the next row's card, the playing station's row.
TEST(RadioScreenPixels, TheCountryListAndTheChosenCountrysStationsAreDrawn) {
  // The list spans x 12 to 292 (rows of 56 from y 158, 4 apart), the stations x 301 on.
  const PixelRegion regions[] = {
      {"the chosen country's row", QRect(150, 162, 130, 48), isReddish, 4000},
      {"the next country's card", QRect(150, 222, 130, 48), isCard, 4000},
      {"the playing station's row", QRect(320, 165, 800, 60), isReddish, 20000},
      {"a country's name", QRect(60, 170, 100, 20), [](QColor c) { return c.lightness() > 200; },
       40},
      // Between the list and the stations the page shows through, where a full-width list would
      // have its cards.
      {"the gap beside the list", QRect(294, 240, 5, 400), [](QColor c) { return !isCard(c); },
       1900},
  };
  expectShotDrawn("radio-countries", "1280x720", "radio_countries.png", regions);
}

// The sort picker over the list: its title, the row of the order in force in red, the other
// rows as cards, all in the box at the middle (x 430 to 850, y 184 to 536 at 1280 × 720).
TEST(RadioScreenPixels, TheSortPickerShowsItsRowsAndTheOrderInForce) {
  const PixelRegion regions[] = {
      {"the title", QRect(450, 205, 120, 24), [](QColor c) { return c.lightness() > 200; }, 80},
      {"the order in force", QRect(470, 252, 300, 30), isReddish, 6000},
      {"the next row's card", QRect(500, 306, 300, 34), isCard, 6000},
  };
  expectShotDrawn("radio-sort", "1280x720", "radio_sort.png", regions);
}

// The full-screen view over the screen: the nebula's purple haze at the edges (where the list
// would show its cards), the station's name, the visualizer's levels in its card and the ring on
// the play button.
TEST(RadioScreenPixels, TheFullScreenViewShowsTheNebulaAndTheVisualizer) {
  // At 1280 × 720 the name stands at y 262 to 295, the card from x 180 to 1100 and y 405 to 528,
  // its bars from x 195; the play button at x 534 to 590, y 532 to 588.
  const auto haze = [](QColor c) {
    return c.red() + c.green() + c.blue() > 24 && c.red() >= c.green() && c.blue() >= c.green();
  };
  const PixelRegion regions[] = {
      {"the nebula on the left", QRect(0, 120, 160, 300), haze, 30000},
      {"the nebula bottom right", QRect(1120, 420, 160, 280), haze, 30000},
      {"the station's name", QRect(560, 262, 160, 33), [](QColor c) { return c.lightness() > 200; },
       300},
      {"the visualizer's levels", QRect(195, 470, 360, 46), isReddish, 3000},
      {"the focus ring on play/pause", QRect(530, 528, 64, 64),
       [](QColor c) {
         return c.red() > 220 && c.green() > 205 && c.blue() > 140 && c.blue() < 225;
       },
       40},
  };
  expectShotDrawn("radio-overlay", "1280x720", "radio_overlay.png", regions);
}

}  // namespace
