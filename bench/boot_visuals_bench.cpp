// The splash's painted sky and the cinema grain, drawn into pictures as the scene graph's painted
// items draw them: one frame of the boot scene (veil, glow, stars, trails, dust, planets) at
// 1280 x 720 and 1920 x 1080 (target: median <= 4 ms a frame), and the grain at 3840 x 2160
// (painted once per size). Prints the median and worst of each with the load average. It draws
// into pictures only, so it runs offscreen unless QT_QPA_PLATFORM names another platform.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "bench_basics.h"
#include "host/font_rules.h"
#include "shell/cinema_grain_painter.h"
#include "shell/premium_boot_background.h"
#include "shell/premium_boot_orbital_field.h"

namespace {

using Clock = std::chrono::steady_clock;

using tarvio::bench::loadAverage;

struct Figures {
  double medianMs;
  double worstMs;
};

Figures measure(int rounds, const std::function<void(int)>& round) {
  std::vector<double> ms;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    round(i);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

void print(const char* what, Figures f, const char* target) {
  std::printf("%-40s median %8.3f ms  worst %8.3f ms  (%s)\n", what, f.medianMs, f.worstMs, target);
}

// Frames of the sky at the splash's clock (60 per second): while loading (no exit) or during the
// exit (its glow and pull change every frame); and the orbital field alone, with its planets
// from their kept pictures or drawn directly every frame (the reference).
enum class Phase { loading, exiting, fieldOnly, fieldDirect };

Figures bootScene(QSize size, Phase phase) {
  tarvio::shell::PremiumBootBackground background;
  background.setSize(QSizeF(size));
  const QPointF focal(size.width() / 2.0, size.height() * 0.38);
  background.setFocalPoint(focal);
  tarvio::shell::PremiumBootOrbitalField field;
  field.setPlanetPictures(phase != Phase::fieldDirect);
  QImage frame(size, QImage::Format_ARGB32_Premultiplied);
  constexpr int kFrames = 180;
  return measure(kFrames, [&](int i) {
    const double t = i / 60.0;
    background.tick(t);
    background.setProgress(std::min(1.0, i / 120.0));
    const double exit = phase == Phase::exiting ? (i + 1) / double(kFrames) : 0.0;
    background.setExitProgress(exit);
    frame.fill(Qt::black);
    QPainter painter(&frame);
    if (phase == Phase::fieldOnly || phase == Phase::fieldDirect) {
      field.paint(painter, QSizeF(size), focal, t, 0.0, 0.5);
    } else {
      background.paint(&painter);
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  tarvio::host::FontRules::apply();
  QGuiApplication app(argc, argv);
  std::printf("boot visuals; load average before: %s\n", loadAverage().c_str());
  for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
    const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
    print(("boot scene frame " + name + " loading").c_str(), bootScene(size, Phase::loading),
          "target median <= 4 ms");
    print(("boot scene frame " + name + " exiting").c_str(), bootScene(size, Phase::exiting),
          "target median <= 4 ms");
    print(("  of it the orbital field " + name).c_str(), bootScene(size, Phase::fieldOnly),
          "part of the frame");
    print(("  the field, planets drawn directly " + name).c_str(),
          bootScene(size, Phase::fieldDirect), "reference");
  }
  QImage grain(QSize(3840, 2160), QImage::Format_ARGB32_Premultiplied);
  const Figures once = measure(15, [&](int) {
    grain.fill(Qt::transparent);
    QPainter painter(&grain);
    tarvio::shell::CinemaGrainPainter::paint(painter, QSizeF(3840, 2160), 0.028);
  });
  print("grain 3840x2160 (once per size)", once, "no target: painted once");
  std::printf("grain specks at 3840x2160: %d\n",
              tarvio::shell::CinemaGrainPainter::speckCount(QSizeF(3840, 2160)));
  std::printf("load average after: %s\n", loadAverage().c_str());
  return 0;
}
