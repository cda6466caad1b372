// ui_assets: draws the language flags, the nebula and rail pictures and synthesises the focus and
// boot sounds of the UI module.
//
//   ui_assets OUT_DIR
//
// Writes OUT_DIR/flags/<code>.png (60 x 40, one per interface language),
// OUT_DIR/branding/logo_tarvio.png (512 x 512, the gold brand mark over the wordmark),
// OUT_DIR/cinema/bg_nebula.png (1600 x 900, the cinema panes' backdrop),
// OUT_DIR/ui/rail/sport_ball.png and radio_vintage.png (96 x 96, the rail's pictures) and
// OUT_DIR/ui/focus_nav_tick.wav, OUT_DIR/ui/focus_spatial_nav.wav, and the boot scene's
// OUT_DIR/ui/boot_whoosh.wav, boot_spatial_ambience.wav (a seamless loop), boot_finish.wav
// (48 kHz, 16-bit mono). The output depends on nothing but this file, so every build makes the
// same bytes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include "brand_picture.h"
#include "host/font_rules.h"
#include "nebula_picture.h"
#include "rail_pictures.h"

namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 40;

void stripes(QPainter& p, const std::vector<QColor>& colours, bool vertical) {
  const int n = static_cast<int>(colours.size());
  for (int i = 0; i < n; ++i) {
    const QRectF band = vertical ? QRectF(kWidth * i / double(n), 0, kWidth / double(n), kHeight)
                                 : QRectF(0, kHeight * i / double(n), kWidth, kHeight / double(n));
    p.fillRect(band, colours[i]);
  }
}

void nordicCross(QPainter& p, QColor field, QColor outer, QColor inner) {
  p.fillRect(QRectF(0, 0, kWidth, kHeight), field);
  p.fillRect(QRectF(16, 0, 10, kHeight), outer);
  p.fillRect(QRectF(0, 15, kWidth, 10), outer);
  p.fillRect(QRectF(18.5, 0, 5, kHeight), inner);
  p.fillRect(QRectF(0, 17.5, kWidth, 5), inner);
}

void crescentAndStar(QPainter& p, QPointF centre, double radius, QColor colour, QColor field) {
  p.setBrush(colour);
  p.setPen(Qt::NoPen);
  p.drawEllipse(centre, radius, radius);
  p.setBrush(field);
  p.drawEllipse(centre + QPointF(radius * 0.25, 0), radius * 0.8, radius * 0.8);
  QPainterPath star;
  const QPointF at = centre + QPointF(radius * 1.25, 0);
  for (int i = 0; i < 10; ++i) {
    const double angle = std::numbers::pi * i / 5 - std::numbers::pi;
    const double r = i % 2 == 0 ? radius * 0.42 : radius * 0.17;
    const QPointF point = at + QPointF(std::cos(angle) * r, std::sin(angle) * r);
    if (i == 0)
      star.moveTo(point);
    else
      star.lineTo(point);
  }
  star.closeSubpath();
  p.setBrush(colour);
  p.drawPath(star);
}

void unionFlag(QPainter& p) {
  const QColor blue(0x01, 0x21, 0x69), red(0xC8, 0x10, 0x2E);
  p.fillRect(QRectF(0, 0, kWidth, kHeight), blue);
  p.setPen(QPen(Qt::white, 8));
  p.drawLine(QPointF(0, 0), QPointF(kWidth, kHeight));
  p.drawLine(QPointF(kWidth, 0), QPointF(0, kHeight));
  p.setPen(QPen(red, 2.6));
  p.drawLine(QPointF(0, 0), QPointF(kWidth, kHeight));
  p.drawLine(QPointF(kWidth, 0), QPointF(0, kHeight));
  p.setPen(Qt::NoPen);
  p.fillRect(QRectF(24, 0, 12, kHeight), Qt::white);
  p.fillRect(QRectF(0, 14, kWidth, 12), Qt::white);
  p.fillRect(QRectF(26.5, 0, 7, kHeight), red);
  p.fillRect(QRectF(0, 16.5, kWidth, 7), red);
}

struct Flag {
  const char* code;
  std::function<void(QPainter&)> draw;
};

std::vector<Flag> flags() {
  return {
      {"ro",
       [](QPainter& p) {
         stripes(p, {QColor(0x00, 0x2B, 0x7F), QColor(0xFC, 0xD1, 0x16), QColor(0xCE, 0x11, 0x26)},
                 true);
       }},
      {"en", unionFlag},
      {"de",
       [](QPainter& p) {
         stripes(p, {Qt::black, QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)}, false);
       }},
      {"es",
       [](QPainter& p) {
         const QColor red(0xAA, 0x15, 0x1B), yellow(0xF1, 0xBF, 0x00);
         stripes(p, {red, yellow, yellow, red}, false);
       }},
      {"it",
       [](QPainter& p) {
         stripes(p, {QColor(0x00, 0x92, 0x46), Qt::white, QColor(0xCE, 0x2B, 0x37)}, true);
       }},
      {"fr",
       [](QPainter& p) {
         stripes(p, {QColor(0x00, 0x23, 0x95), Qt::white, QColor(0xED, 0x29, 0x39)}, true);
       }},
      {"tr",
       [](QPainter& p) {
         const QColor red(0xE3, 0x0A, 0x17);
         p.fillRect(QRectF(0, 0, kWidth, kHeight), red);
         crescentAndStar(p, QPointF(22, 20), 10, Qt::white, red);
       }},
      {"pt",
       [](QPainter& p) {
         p.fillRect(QRectF(0, 0, 24, kHeight), QColor(0x04, 0x6A, 0x38));
         p.fillRect(QRectF(24, 0, kWidth - 24, kHeight), QColor(0xDA, 0x29, 0x1C));
         p.setPen(QPen(QColor(0xFF, 0xE9, 0x00), 2));
         p.setBrush(Qt::NoBrush);
         p.drawEllipse(QPointF(24, 20), 8, 8);
         p.setPen(Qt::NoPen);
         p.setBrush(Qt::white);
         p.drawRect(QRectF(20.5, 15.5, 7, 9));
       }},
      {"no",
       [](QPainter& p) {
         nordicCross(p, QColor(0xBA, 0x0C, 0x2F), Qt::white, QColor(0x00, 0x20, 0x5B));
       }},
      {"ar",
       [](QPainter& p) {
         stripes(p, {QColor(0x00, 0x73, 0x2F), Qt::white, Qt::black}, false);
         p.fillRect(QRectF(0, 0, 15, kHeight), QColor(0xFF, 0x00, 0x00));
       }},
      {"pl",
       [](QPainter& p) {
         stripes(p, {Qt::white, QColor(0xDC, 0x14, 0x3C)}, false);
       }},
      {"ru",
       [](QPainter& p) {
         stripes(p, {Qt::white, QColor(0x00, 0x39, 0xA6), QColor(0xD5, 0x2B, 0x1E)}, false);
       }},
  };
}

constexpr int kRate = 48000;

// A mono 16-bit PCM WAV of `samples` (-1 .. 1).
bool writeWav(const QString& path, const std::vector<double>& samples) {
  QByteArray data;
  const auto put32 = [&](quint32 v) {
    v = qToLittleEndian(v);
    data.append(reinterpret_cast<const char*>(&v), 4);
  };
  const auto put16 = [&](quint16 v) {
    v = qToLittleEndian(v);
    data.append(reinterpret_cast<const char*>(&v), 2);
  };
  const quint32 bytes = static_cast<quint32>(samples.size() * 2);
  data.append("RIFF");
  put32(36 + bytes);
  data.append("WAVEfmt ");
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(kRate);
  put32(kRate * 2);
  put16(2);
  put16(16);
  data.append("data");
  put32(bytes);
  for (double s : samples) {
    const double clamped = std::clamp(s, -1.0, 1.0);
    put16(static_cast<quint16>(static_cast<qint16>(std::lround(clamped * 32000))));
  }
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A soft click: a 1.8 kHz sine over 30 ms with a 1 ms attack and a fast decay.
std::vector<double> tick() {
  std::vector<double> s(kRate * 30 / 1000);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kRate;
    const double envelope = std::min(1.0, t / 0.001) * std::exp(-t / 0.006);
    s[i] = 0.5 * envelope * std::sin(2 * std::numbers::pi * 1800 * t);
  }
  return s;
}

// A short rising glide from 600 to 900 Hz over 120 ms, faded in and out.
std::vector<double> spatial() {
  std::vector<double> s(kRate * 120 / 1000);
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kRate;
    const double progress = double(i) / double(s.size());
    phase += 2 * std::numbers::pi * (600 + 300 * progress) / kRate;
    const double envelope = std::sin(std::numbers::pi * progress);
    s[i] = 0.35 * envelope * envelope * (std::sin(phase) + 0.25 * std::sin(2 * phase)) *
           std::exp(-t / 0.2);
  }
  return s;
}

// A deterministic white noise (-1 .. 1): the same bytes on every build.
class Noise {
 public:
  double next() {
    m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
    return double(m_state >> 11) / double(1ULL << 53) * 2 - 1;
  }

 private:
  unsigned long long m_state = 0x7a5f1e3dULL;
};

// 1.1 s of noise through a low-pass whose corner sweeps up and back down, swelling and fading:
// air rushing past.
std::vector<double> bootWhoosh() {
  std::vector<double> s(kRate * 1100 / 1000);
  Noise noise;
  double low = 0, lower = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double progress = double(i) / double(s.size());
    const double corner = 300 + 3200 * std::sin(std::numbers::pi * std::pow(progress, 0.7));
    const double k = 1 - std::exp(-2 * std::numbers::pi * corner / kRate);
    low += k * (noise.next() - low);
    lower += k * (low - lower);
    const double envelope = std::pow(std::sin(std::numbers::pi * progress), 1.6);
    s[i] = 0.9 * envelope * lower;
  }
  return s;
}

// 8 s of a soft pad that loops without a click: every partial and every slow swell runs a whole
// number of cycles over the loop, so the last sample leads straight back into the first.
std::vector<double> bootAmbience() {
  constexpr double kSeconds = 8;
  std::vector<double> s(static_cast<std::size_t>(kRate * kSeconds));
  struct Partial {
    double cycles;  // over the loop: cycles / 8 Hz
    double level;
    double swellCycles;
  };
  // About A2, E3, A3, C#4, E4 and a high shimmer, each fading in and out on its own.
  constexpr Partial kPartials[] = {{880, 0.30, 1},  {1320, 0.20, 2}, {1760, 0.16, 3},
                                   {2216, 0.10, 2}, {2640, 0.08, 5}, {7040, 0.025, 4}};
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / double(s.size());
    double v = 0;
    for (const Partial& p : kPartials) {
      const double swell = 0.6 + 0.4 * std::sin(2 * std::numbers::pi * p.swellCycles * t);
      v += p.level * swell * std::sin(2 * std::numbers::pi * p.cycles * t);
    }
    s[i] = 0.8 * v;
  }
  return s;
}

// 1.6 s of a bright bell: a few inharmonic partials over a fundamental of 880 Hz, struck and
// dying away.
std::vector<double> bootFinish() {
  std::vector<double> s(kRate * 1600 / 1000);
  struct Partial {
    double ratio;
    double level;
    double decay;  // seconds
  };
  constexpr Partial kPartials[] = {
      {1.0, 0.45, 0.55}, {2.0, 0.2, 0.35}, {2.76, 0.14, 0.25}, {5.4, 0.06, 0.12}};
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kRate;
    const double attack = std::min(1.0, t / 0.004);
    const double tail = std::min(1.0, (double(s.size() - i) / kRate) / 0.05);
    double v = 0;
    for (const Partial& p : kPartials) {
      v += p.level * std::exp(-t / p.decay) * std::sin(2 * std::numbers::pi * 880 * p.ratio * t);
    }
    s[i] = attack * tail * v;
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  tarvio::host::FontRules::apply();
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: ui_assets OUT_DIR\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!out.mkpath(QStringLiteral("flags")) || !out.mkpath(QStringLiteral("ui"))) return 1;
  for (const Flag& flag : flags()) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      flag.draw(painter);
    }
    if (!image.save(out.filePath(QStringLiteral("flags/%1.png").arg(QLatin1String(flag.code))))) {
      return 1;
    }
  }
  if (!out.mkpath(QStringLiteral("branding")) ||
      !tarvio::tools::drawBrandPicture(512).save(
          out.filePath(QStringLiteral("branding/logo_tarvio.png")))) {
    return 1;
  }
  if (!out.mkpath(QStringLiteral("cinema")) || !out.mkpath(QStringLiteral("ui/rail"))) return 1;
  if (!tarvio::tools::drawNebula(1600, 900).save(
          out.filePath(QStringLiteral("cinema/bg_nebula.png")))) {
    return 1;
  }
  if (!tarvio::tools::drawSportBall(96).save(
          out.filePath(QStringLiteral("ui/rail/sport_ball.png"))) ||
      !tarvio::tools::drawVintageRadio(96).save(
          out.filePath(QStringLiteral("ui/rail/radio_vintage.png")))) {
    return 1;
  }
  if (!writeWav(out.filePath(QStringLiteral("ui/focus_nav_tick.wav")), tick())) return 1;
  if (!writeWav(out.filePath(QStringLiteral("ui/focus_spatial_nav.wav")), spatial())) return 1;
  if (!writeWav(out.filePath(QStringLiteral("ui/boot_whoosh.wav")), bootWhoosh())) return 1;
  if (!writeWav(out.filePath(QStringLiteral("ui/boot_spatial_ambience.wav")), bootAmbience())) {
    return 1;
  }
  if (!writeWav(out.filePath(QStringLiteral("ui/boot_finish.wav")), bootFinish())) return 1;
  return 0;
}
