// The radio player's costs: the ICY title reader on 50 MB of body (interval 16,000, chunks of 1
// byte to 64 KiB) in MB/s with the most bytes it held; every visualizer mode and variant painted
// in software at the full-screen size (1380 × 112) and the bar's (300 × 36); one meter tick.
// Targets: the reader holds at most one metadata block (4,081 bytes) plus one chunk; a paint
// within 2 ms (up to three visualizers repaint every 45 ms).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>

#include "bench_basics.h"
#include "playback/global_playback_gate.h"
#include "radio/playback/icy_metadata_reader.h"
#include "radio/playback/radio_playback_notifier.h"
#include "radio/visualizer/radio_viz_painter.h"

namespace {

using tarvio::bench::msSince;
using tarvio::radio::IcyMetadataReader;
using tarvio::radio::RadioVisualizerModeX;
using tarvio::radio::RadioVizPainter;
using Clock = std::chrono::steady_clock;

// Audio bytes between two metadata blocks. The body is built and the reader is set up with this
// same value; if they differed, the reader would take audio for metadata.
constexpr std::int64_t kInterval = 16000;
constexpr std::int64_t kBodyBytes = 50LL * 1024 * 1024;
constexpr int kMaxChunk = 64 * 1024;
constexpr double kPaintTargetMs = 2.0;

// Audio bytes, then a block with a title (every fourth block empty), until the body is full.
QByteArray icyBody(int* titles) {
  QByteArray body;
  body.reserve(kBodyBytes + 8192);
  const QByteArray audio(kInterval, '\x55');
  int block = 0;
  while (body.size() < kBodyBytes) {
    body += audio;
    // An empty block is a single zero length byte with nothing after it, and it is not counted as
    // a title.
    if (block % 4 == 3) {
      body += '\0';
    } else {
      QByteArray meta = "StreamTitle='Artist " + QByteArray::number(block) + " - Song';";
      // The length byte counts units of 16 bytes, so the text is rounded up and padded with zeros.
      // For block 0 the text has 30 bytes: (30 + 15) / 16 = 2, which gives a block of 32 bytes
      // with two of padding.
      const int length = static_cast<int>((meta.size() + 15) / 16);
      meta.resize(length * 16, '\0');
      body += static_cast<char>(length);
      body += meta;
      ++*titles;
    }
    ++block;
  }
  return body;
}

// Feeds the same body three times in chunks of random size and keeps the fastest run, the largest
// buffer seen and the number of titles reported.
void icyReader() {
  int titles = 0;
  const QByteArray body = icyBody(&titles);
  // The fixed seed repeats the chunk sizes from one start of the program to the next. The
  // generator lives outside the loop, so the three runs cut the body at different places.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> chunkSize(1, kMaxChunk);
  double best = 1e9;
  std::int64_t peak = 0;
  int blocks = 0;
  for (int run = 0; run < 3; ++run) {
    // Each run needs a new reader, because the body begins again with a full interval of audio.
    IcyMetadataReader reader(kInterval);
    blocks = 0;
    const auto start = Clock::now();
    for (qsizetype at = 0; at < body.size();) {
      const qsizetype size = std::min<qsizetype>(chunkSize(random), body.size() - at);
      // Passes a view into the body without copying. A cut may fall anywhere, even between a
      // length byte and its block, so the reader has to carry its state from one call to the next.
      reader.feed(QByteArrayView(body.constData() + at, size), [&](QByteArrayView) { ++blocks; });
      at += size;
    }
    best = std::min(best, msSince(start));
    peak = std::max(peak, reader.peakBufferBytes());
  }
  const double mb = static_cast<double>(body.size()) / (1024.0 * 1024.0);
  // The largest block, its length byte and one chunk of the largest size.
  const std::int64_t target = IcyMetadataReader::kMaxBlockBytes + 1 + kMaxChunk;
  // The verdict covers two things: "OVER" also appears when the number of reported titles is
  // wrong, even if the buffer stayed within its target. Each title contains its block number, so
  // no two are equal.
  std::printf(
      "icy reader: %.0f MB in %.1f ms = %.0f MB/s, %d of %d titled blocks, peak buffer %lld "
      "bytes (target <= %lld) %s\n",
      mb, best, mb / (best / 1000.0), blocks, titles, static_cast<long long>(peak),
      static_cast<long long>(target), peak <= target && blocks == titles ? "ok" : "OVER");
}

// Gives 24 levels between 0.2 and 0.9 that move with the step. At step 0, level 1 is 0.2 + 0.7 × 7
// / 10 = 0.69. The pattern repeats after 11 steps.
QList<qreal> levels(int step) {
  QList<qreal> out;
  for (int i = 0; i < 24; ++i) out << 0.2 + 0.7 * ((i * 7 + step) % 11) / 10.0;
  return out;
}

void paints() {
  double worst = 0;
  for (const QSize size : {QSize(1380, 112), QSize(300, 36)}) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int m = 0; m < tarvio::radio::kRadioVisualizerModeCount; ++m) {
      const auto mode = RadioVisualizerModeX::fromIndex(m);
      for (int v = 0; v < RadioVisualizerModeX::variantCount(mode); ++v) {
        // One paint is short, so 40 are timed together and the sum is divided by 40. Clearing the
        // image, opening the painter and making the levels are part of the figure.
        constexpr int kPaints = 40;
        const double ms =
            tarvio::bench::bestOf(3,
                                  [&] {
                                    for (int i = 0; i < kPaints; ++i) {
                                      image.fill(Qt::transparent);
                                      // The painter ends with each pass of the loop, before the
                                      // next pass fills the image it was painting on.
                                      QPainter painter(&image);
                                      RadioVizPainter::paintScene(
                                          painter, QSizeF(size),
                                          {mode, v, levels(i), true, QColor(0xE5, 0x39, 0x35)});
                                    }
                                  }) /
            kPaints;
        worst = std::max(worst, ms);
        std::printf("paint %-14s %d at %4dx%-3d %.3f ms%s\n",
                    qPrintable(RadioVisualizerModeX::storageName(mode)), v, size.width(),
                    size.height(), ms, ms > kPaintTargetMs ? " OVER" : "");
      }
    }
  }
  std::printf("paint: worst %.3f ms (target %.1f ms) %s\n", worst, kPaintTargetMs,
              worst <= kPaintTargetMs ? "ok" : "OVER");
}

// Calls the tick directly in a loop, so the figure holds its work and no waiting for a timer. The
// gate is declared before the notifier that is given its address, and so outlives it.
void meterTick() {
  tarvio::playback::GlobalPlaybackGate gate;
  tarvio::radio::RadioPlaybackOptions options;
  options.runtime.gate = &gate;
  // A constant in place of random numbers gives each run the same input.
  options.random = [] { return 0.5; };
  tarvio::radio::RadioPlaybackNotifier radio(std::move(options));
  constexpr int kTicks = 20000;
  const double ms = tarvio::bench::bestOf(3, [&] {
    for (int i = 0; i < kTicks; ++i) radio._tickSynthetic(true);
  });
  // Milliseconds for all ticks become microseconds for one: 40 ms over 20,000 ticks would print as
  // 2.00 us.
  std::printf("meter tick: %.2f us\n", ms * 1000.0 / kTicks);
}

}  // namespace

int main(int argc, char** argv) {
  // Must be set before the QGuiApplication, which picks its platform plugin while it is
  // constructed. With "offscreen" no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QLoggingCategory::setFilterRules("*.info=false\n*.warning=false");
  std::printf("load average: %s\n", tarvio::bench::loadAverage().c_str());
  icyReader();
  paints();
  meterTick();
  return 0;
}
