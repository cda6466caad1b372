/*
 * Covers the radio visualizer from painting a scene to storing the chosen mode and variant.
 * Painter cases render on a transparent image and count pixels with non-zero alpha, so they prove
 * that something is drawn, not what it looks like. Preference cases put the current and legacy
 * files straight into a temporary folder and load them. The controller case starts from such
 * files, must load before it cycles, and is checked through a separate preferences object on the
 * same folder.
 */
#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "radio/visualizer/radio_visualizer_controller.h"
#include "radio/visualizer/radio_visualizer_mode.h"
#include "radio/visualizer/radio_visualizer_prefs.h"
#include "radio/visualizer/radio_viz_painter.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::radio {
namespace {

using support::blockingWait;
using Mode = RadioVisualizerMode;

// As i runs, (i * 7) % 11 takes the values 0 to 10, so levels lie between 0.3 (i = 0) and 0.9 (i =
// 3). None is zero, and neighbours differ.
QList<qreal> someLevels() {
  QList<qreal> levels;
  for (int i = 0; i < 24; ++i) levels << 0.3 + 0.6 * ((i * 7) % 11) / 10.0;
  return levels;
}

// Pixels that differ from the cleared background.
int paintedPixels(Mode mode, int variant, QSize size, QList<qreal> levels) {
  // QPainter cannot paint on a null image, so an empty size gets a 1x1 target; paintScene still
  // receives the original size.
  QImage image(size.isEmpty() ? QSize(1, 1) : size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    RadioVizPainter::paintScene(painter, size,
                                {mode, variant, std::move(levels), true, QColor(0xE5, 0x39, 0x35)});
  }
  int painted = 0;
  for (int y = 0; y < image.height(); ++y) {
    // The 32-bit format lets a row be read as QRgb values, and constScanLine avoids a detaching
    // copy.
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) painted += qAlpha(line[x]) > 0 ? 1 : 0;
  }
  return painted;
}

TEST(RadioVizPainter, EveryModeAndVariantDrawsAtBothSizes) {
  for (int m = 0; m < kRadioVisualizerModeCount; ++m) {
    const Mode mode = RadioVisualizerModeX::fromIndex(m);
    for (int v = 0; v < RadioVisualizerModeX::variantCount(mode); ++v) {
      for (const QSize size : {QSize(320, 56), QSize(1380, 112)}) {
        EXPECT_GT(paintedPixels(mode, v, size, someLevels()), 50)
            << RadioVisualizerModeX::storageName(mode).toStdString() << " " << v << " "
            << size.width();
      }
    }
  }
}

TEST(RadioVizPainter, EdgeBoxesAndLevels) {
  // One zero side is enough for nothing to be painted, here both sides and then the width alone.
  EXPECT_EQ(paintedPixels(Mode::spectrumBars, 0, QSize(0, 0), someLevels()), 0);
  EXPECT_EQ(paintedPixels(Mode::aurora, 0, QSize(0, 40), someLevels()), 0);
  // Without levels the rings of the Rings variant are none; the others still draw.
  EXPECT_EQ(paintedPixels(Mode::circular, 1, QSize(320, 56), {}), 0);
  EXPECT_GT(paintedPixels(Mode::circular, 0, QSize(320, 56), {}), 50);
  // A variant past the mode's last is drawn as the last.
  EXPECT_EQ(paintedPixels(Mode::wave, 9, QSize(320, 56), someLevels()),
            paintedPixels(Mode::wave, 3, QSize(320, 56), someLevels()));
  // A box 7 pixels wide is not empty, yet lightning paints nothing in it.
  EXPECT_EQ(paintedPixels(Mode::lightning, 0, QSize(7, 56), someLevels()), 0);
}

TEST(RadioVizPainter, RepaintsOnlyForAVisibleChange) {
  const RadioVizScene base{Mode::spectrumBars, 0, QList<qreal>(24, 0.0), true, Qt::red};
  // Each change is applied to a fresh copy of base, so the cases do not add up.
  const auto with = [&](auto change) {
    RadioVizScene next = base;
    change(next);
    return RadioVizPainter::shouldRepaint(base, next);
  };
  // The level threshold lies between 0.012 and 0.013. Other differences, a shorter level list
  // included, repaint at once.
  EXPECT_FALSE(with([](RadioVizScene& s) { s.levels[5] = 0.012; }));
  EXPECT_TRUE(with([](RadioVizScene& s) { s.levels[5] = 0.013; }));
  EXPECT_TRUE(with([](RadioVizScene& s) { s.playing = false; }));
  EXPECT_TRUE(with([](RadioVizScene& s) { s.variant = 1; }));
  EXPECT_TRUE(with([](RadioVizScene& s) { s.mode = Mode::wave; }));
  EXPECT_TRUE(with([](RadioVizScene& s) { s.levels.removeLast(); }));
}

TEST(RadioVisualizerMode, StorageNamesAndVariants) {
  EXPECT_EQ(RadioVisualizerModeX::fromStorage("wave"), Mode::wave);
  // Stored names are case-sensitive, and an unknown one gives nullopt rather than a default mode.
  EXPECT_EQ(RadioVisualizerModeX::fromStorage("Wave"), std::nullopt);
  EXPECT_EQ(RadioVisualizerModeX::fromStorage(""), std::nullopt);
  EXPECT_EQ(RadioVisualizerModeX::next(Mode::lightning), Mode::spectrumBars);
  // Indexed by mode, so a new mode needs an entry here or the loop reads past the end.
  const int counts[] = {5, 4, 4, 5, 5, 4, 4, 4};
  for (int m = 0; m < kRadioVisualizerModeCount; ++m) {
    const Mode mode = RadioVisualizerModeX::fromIndex(m);
    EXPECT_EQ(RadioVisualizerModeX::variantCount(mode), counts[m]);
    EXPECT_EQ(RadioVisualizerModeX::fromStorage(RadioVisualizerModeX::storageName(mode)), mode);
  }
}

class RadioVisualizerPrefsTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves this helper but not the calling test, which would go on without the
  // file.
  void write(const char* name, const QByteArray& text) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
  }
  RadioVisualizerPrefs::Choice load() { return blockingWait(prefs.load()); }

  QTemporaryDir dir;
  // Declared after dir, whose path it takes at construction.
  RadioVisualizerPrefs prefs{dir.path()};
};

TEST_F(RadioVisualizerPrefsTest, ReadsTheFileThenTheLegacyFileThenTheDefault) {
  using Choice = RadioVisualizerPrefs::Choice;
  // Each case is file, legacy file, result. Variants are clamped to the mode's range (aurora:9
  // gives 3, tunnel:-3 gives 0), text that is no number gives 0, and a third part is ignored. An
  // unknown mode name counts as no choice, so the legacy file is asked next, by the same
  // case-sensitive names.
  const std::vector<std::tuple<QByteArray, QByteArray, Choice>> cases{
      {"aurora:2", "", {Mode::aurora, 2}},          {"aurora:9", "", {Mode::aurora, 3}},
      {" aurora ", "", {Mode::aurora, 0}},          {"aurora:x", "", {Mode::aurora, 0}},
      {"aurora:1:7", "", {Mode::aurora, 1}},        {"tunnel:-3", "", {Mode::tunnel, 0}},
      {"Aurora:2", "", {Mode::spectrumBars, 0}},    {"Aurora:2", "wave", {Mode::wave, 0}},
      {"nothing", "Wave", {Mode::spectrumBars, 0}}, {"", "", {Mode::spectrumBars, 0}},
  };
  for (const auto& [text, legacy, expected] : cases) {
    // Both files go first, so an empty text means a missing file and nothing is left from the case
    // before.
    QFile::remove(prefs._file());
    QFile::remove(prefs._legacyFile());
    if (!text.isEmpty()) write(RadioVisualizerPrefs::kFileName, text);
    if (!legacy.isEmpty()) write(RadioVisualizerPrefs::kLegacyFileName, legacy);
    EXPECT_EQ(load(), expected) << text.toStdString() << " / " << legacy.toStdString();
  }
  // With no folder to read, the load still runs to its end without suspending.
  EXPECT_EQ(RadioVisualizerPrefs(dir.filePath("missing/deeper")).load().isReady(), true);
}

TEST_F(RadioVisualizerPrefsTest, TheControllerCyclesAndWritesEveryChange) {
  // Both files hold a valid choice; the current one must win.
  write(RadioVisualizerPrefs::kFileName, "lightning:2");
  write(RadioVisualizerPrefs::kLegacyFileName, "aurora");
  RadioVisualizerController controller{RadioVisualizerPrefs(dir.path())};
  EXPECT_FALSE(controller.isLoaded());
  blockingWait(controller.load());
  EXPECT_TRUE(controller.isLoaded());
  EXPECT_EQ(controller.mode(), Mode::lightning);
  EXPECT_EQ(controller.variant(), 2);
  // Lightning is the last mode, so the cycle wraps to the first. The variant restarts at 0 instead
  // of staying 2.
  controller.cycleMode();
  EXPECT_EQ(controller.mode(), Mode::spectrumBars);
  EXPECT_EQ(controller.variant(), 0);
  controller.cycleMode();
  // Wave has four variants, so four steps come back to 0.
  for (int i = 0; i < 4; ++i) controller.cycleVariant();
  EXPECT_EQ(controller.mode(), Mode::wave);
  EXPECT_EQ(controller.variant(), 0);
  controller.cycleVariant();
  // Read through the fixture's own preferences, so this sees the file and not the controller's
  // state.
  EXPECT_EQ(load(), (RadioVisualizerPrefs::Choice{Mode::wave, 1}));
  QFile legacy(prefs._legacyFile());
  ASSERT_TRUE(legacy.open(QIODevice::ReadOnly));
  // Changes go to the current file; the legacy one keeps its text.
  EXPECT_EQ(legacy.readAll(), "aurora");
  // Eight steps visit the eight modes and return to wave, with variant 1 reset to 0.
  for (int i = 0; i < 8; ++i) controller.cycleMode();
  EXPECT_EQ(controller.mode(), Mode::wave);
  EXPECT_EQ(controller.variant(), 0);
}

}  // namespace
}  // namespace tarvio::radio
