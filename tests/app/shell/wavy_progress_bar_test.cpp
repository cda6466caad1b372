#include "shell/wavy_progress_bar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace tarvio::shell {
namespace {

int litColumns(const QImage& image, int from, int to) {
  int n = 0;
  for (int x = from; x < to; ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (qAlpha(image.pixel(x, y)) > 40) {
        ++n;
        break;
      }
    }
  }
  return n;
}

QImage bar(double progress, double seconds, QSize size = QSize(500, 14)) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  WavyProgressBar::paintBar(painter, QSizeF(size), progress, seconds, 1.0);
  return image;
}

TEST(WavyProgressBar, ShowsAStubAtTheStartAndNothingPastTheFilledWidth) {
  struct Case {
    double progress;
    double filled;  // of 500 px
  };
  const Case cases[] = {{0, 10}, {0.004, 10}, {0.02, 10}, {0.5, 250}, {1, 500}, {1.4, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    EXPECT_DOUBLE_EQ(WavyProgressBar::filledWidth(500, c.progress), c.filled);
    const QImage image = bar(c.progress, 1.3);
    const int f = static_cast<int>(c.filled);
    EXPECT_GE(litColumns(image, 0, f), f - 2);
    EXPECT_EQ(litColumns(image, std::min(500, f + 1), 500), 0);
  }
  // The faint end mark shows only past 6 px: a 10 px stub has one, a 1.5 % of 300 px none.
  EXPECT_TRUE(WavyProgressBar::showsEndMark(10));
  EXPECT_FALSE(WavyProgressBar::showsEndMark(6));
}

TEST(WavyProgressBar, TheWaveSwingsAroundTheMiddleAndItsColoursSlideEveryFourSeconds) {
  const QPainterPath wave = WavyProgressBar::wave(QSizeF(300, 14), 0.25, 0.7);
  ASSERT_EQ(wave.elementCount(), 101);  // x = 0, 3, …, 300
  for (int i = 0; i < wave.elementCount(); ++i) {
    const QPointF at = wave.elementAt(i);
    EXPECT_DOUBLE_EQ(at.x(), 3.0 * i);
    const double y = 7 + 2.2 * std::sin(6 * std::numbers::pi * at.x() / 300 +
                                        2 * std::numbers::pi * 0.25 + 1.2 * 0.7);
    EXPECT_NEAR(at.y(), y, 1e-9);
  }
  struct Case {
    double seconds;
    double start;
    double end;
  };
  // The gradient spans twice the bar, from alignment 2m − 1 to 2m + 1, m = frac(s / 4).
  const Case cases[] = {{0, 0, 400}, {2, 200, 600}, {4, 0, 400}, {5, 100, 500}};
  for (const Case& c : cases) {
    const QLinearGradient g = WavyProgressBar::colours(400, c.seconds);
    EXPECT_NEAR(g.start().x(), c.start, 1e-9) << c.seconds;
    EXPECT_NEAR(g.finalStop().x(), c.end, 1e-9) << c.seconds;
  }
  // Drawn: violet ends the bar at 0 s; two seconds on, the warm middle of the colours has slid
  // there (and the left half holds the first colour).
  const QImage early = bar(1, 0, QSize(400, 14));
  const QImage later = bar(1, 2, QSize(400, 14));
  const auto brightestAt = [](const QImage& image, int x) {
    QColor best(Qt::transparent);
    for (int y = 0; y < image.height(); ++y) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() > best.alpha()) best = c;
    }
    return best;
  };
  EXPECT_GT(brightestAt(early, 385).blue(), brightestAt(later, 385).blue() + 80);
  EXPECT_GT(brightestAt(later, 20).green(), 120);  // amber
}

}  // namespace
}  // namespace tarvio::shell
