// The program's home, signed in to a loopback panel that answers 500 to every list, as drawn
// under X through tools/shot: the notice at the foot shows its text and the focused retry. The
// same home over a panel that answers has neither there, so an empty or wrong view fails. The
// PNGs stay in the build folder for review.
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>
#include <QStringList>

#include "support/quick/pixel_regions.h"
#include "support/quick/shot_run.h"

namespace {

QImage home(bool deadLists, const char* name, std::string* error) {
  const QString out = QDir::current().absoluteFilePath(QString::fromLatin1(name));
  QStringList arguments{"--signed-in", "--route", "/home",   "--settle",
                        "3000",        "--size",  "1280x720"};
  if (deadLists) arguments << "--dead-lists";
  return tarvio::test::runShot(QStringLiteral(TARVIO_SHOT_PATH), arguments, out, error);
}

TEST(HomeCatalogueNoticePixels, ADeadPanelsHomeShowsTheWordAndTheRetryAtItsFoot) {
  std::string error;
  const QImage dead = home(true, "home_catalogue_notice.png", &error);
  ASSERT_FALSE(dead.isNull()) << error;
  const QImage alive = home(false, "home_catalogue_notice_control.png", &error);
  ASSERT_FALSE(alive.isNull()) << error;

  // The notice sits centred at the foot: the focused retry's face on the right, in the amber
  // primary of this build's cosmic shell, the message's light text on the left.
  using tarvio::test::countMatching;
  using tarvio::test::PixelRegion;
  const PixelRegion retry{
      "the retry", QRect(820, 600, 180, 80),
      [](QColor c) { return c.red() > 190 && c.green() > 120 && c.green() < 200 && c.blue() < 90; },
      3000};
  const PixelRegion text{
      "the message", QRect(285, 600, 540, 80),
      [](QColor c) { return c.red() > 190 && c.green() > 190 && c.blue() > 190; }, 1000};
  const int deadRed = countMatching(dead, retry);
  const int deadLight = countMatching(dead, text);
  const int aliveRed = countMatching(alive, retry);
  const int aliveLight = countMatching(alive, text);
  std::cout << "retry amber " << deadRed << ", text light " << deadLight
            << "; over an answering panel: " << aliveRed << ", " << aliveLight << "\n";
  EXPECT_GE(deadRed, retry.atLeast) << retry.what;
  EXPECT_GE(deadLight, text.atLeast) << text.what;
  EXPECT_LT(aliveRed, 300);
  EXPECT_LT(aliveLight * 2, deadLight);
}

}  // namespace
