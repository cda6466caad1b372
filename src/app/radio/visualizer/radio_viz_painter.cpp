/*
 * Draws the visualizer, with one paint function for each mode. The setters copy the current scene,
 * alter it and pass it to changeTo(), which asks for a repaint when the scene differs enough from
 * the one last painted. paint() remembers that scene and calls paintScene(), which builds a Canvas
 * and dispatches on the mode. The paint functions read levels through the Canvas and several index
 * tables by variant, so the variant must be clamped to the mode before they run.
 */
#include "radio/visualizer/radio_viz_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include "radio/visualizer/graph_stroke_layer.h"

namespace tarvio::radio {

namespace {

constexpr double kPi = std::numbers::pi;
const QColor kAmber = QColor::fromRgba(0xFFFFD54F);
const QColor kWhite = QColor::fromRgba(0xFFFFFFFF);

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

QColor blend(const QColor& a, const QColor& b, double t) {
  t = clamp01(t);
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                          static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Replaces the alpha instead of scaling it; to fade a colour, multiply its own alphaF() in, as
// softStroke() does.
QColor withOpacity(QColor c, double q) {
  c.setAlphaF(static_cast<float>(clamp01(q)));
  return c;
}

// The shared terms of one picture.
class Canvas {
 public:
  // The painter and scene are held by reference and must outlive the canvas. Members initialise in
  // declaration order, so w and h must stay declared before c and m, which are computed from them.
  Canvas(QPainter& p, QSizeF size, const RadioVizScene& s)
      : p(p), w(size.width()), h(size.height()), c(w / 2, h / 2), m(std::min(w, h)), s(s) {
    double sum = 0;
    for (const qreal l : s.levels) sum += l;
    // The mean level: 0.2, 0.4 and 0.9 give 0.5. An empty list takes 0.2 and so avoids dividing by
    // zero.
    a = s.levels.isEmpty() ? 0.2 : clamp01(sum / static_cast<double>(s.levels.size()));
  }

  // Indices past the end wrap round: with 16 levels, index 20 reads level 4. The fixed value for
  // an empty list also avoids a modulo by zero. The index must not be negative.
  double level(int i) const {
    if (s.levels.isEmpty()) return 0.18;
    return clamp01(s.levels[i % s.levels.size()]);
  }
  QColor neon(double x) const { return blend(s.accent, kAmber, x); }

  void fill(const QPainterPath& path, const QColor& colour) {
    // Each drawing helper sets both pen and brush, since the painter keeps whatever the previous
    // shape left.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
  }
  void stroke(const QPainterPath& path, const QColor& colour, double width,
              Qt::PenCapStyle cap = Qt::FlatCap, Qt::PenJoinStyle join = Qt::MiterJoin) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, cap, join));
    p.drawPath(path);
  }
  // A blurred stroke: wider and fainter, with round ends.
  void softStroke(const QPainterPath& path, const QColor& colour, double width, double sigma) {
    stroke(path, withOpacity(colour, colour.alphaF() * 0.6), width + 2 * sigma, Qt::RoundCap,
           Qt::RoundJoin);
  }
  void ring(QPointF centre, double radius, const QColor& colour, double width) {
    if (radius <= 0) return;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width));
    p.drawEllipse(centre, radius, radius);
  }
  void disc(QPointF centre, double radius, const QColor& colour) {
    if (radius <= 0) return;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
  }
  // A disc blurred with the given sigma: full colour inside, fading out over 2 sigma.
  void glow(QPointF centre, double radius, const QColor& colour, double sigma) {
    // The gradient reaches 2 sigma past the radius: radius 6 and sigma 3 give 12, so half the
    // opacity falls at 0.5 and none is left at 1.
    const double outer = std::max(0.0, radius) + 2 * sigma;
    if (outer <= 0) return;
    QRadialGradient gradient(centre, outer);
    gradient.setColorAt(0, colour);
    gradient.setColorAt(std::clamp(radius / outer, 0.0, 1.0),
                        withOpacity(colour, colour.alphaF() * 0.5));
    gradient.setColorAt(1, withOpacity(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(centre, outer, outer);
  }
  // Angles are in radians with y pointing down, so they run clockwise and -pi / 2 is straight up.
  void spoke(double angle, double from, double to, const QColor& colour, double width) {
    QPainterPath path(QPointF(c.x() + from * std::cos(angle), c.y() + from * std::sin(angle)));
    path.lineTo(c.x() + to * std::cos(angle), c.y() + to * std::sin(angle));
    stroke(path, colour, width, Qt::RoundCap);
  }

  QPainter& p;
  double w;
  double h;
  QPointF c;
  double m;
  double a = 0.2;
  const RadioVizScene& s;
};

void paintBars(Canvas& k, int variant) {
  // One row for each variant, in variant order. A middle row grows up and down from the centre
  // line, so its height share u must stay below 0.5 to fit; the others stand on the bottom edge.
  struct Row {
    int bars;
    double gap;
    double least;
    bool middle;
    double u;
    double radius;
    bool neon;
  };
  static constexpr std::array<Row, 5> kRows{{{24, 1.6, 2, false, 0.92, 1.8, false},
                                             {24, 1.6, 2, true, 0.42, 1.5, false},
                                             {16, 2, 4, false, 0.92, 3.5, false},
                                             {28, 1.6, 2, false, 0.92, 1.8, true},
                                             {28, 1.6, 2, true, 0.42, 1.5, true}}};
  if (k.h < 2) return;
  const Row& row = kRows[static_cast<std::size_t>(variant)];
  const bool burst = variant == 4;
  // The bars share what the gaps leave: a width of 300 with 24 bars and gaps of 1.6 gives (300 -
  // 36.8) / 24, about 10.97. Once a limit applies, the row no longer spans exactly the width.
  const double bw = std::clamp((k.w - row.gap * (row.bars - 1)) / row.bars, row.least, 14.0);
  const double half = (row.bars - 1) / 2.0;
  for (int i = 0; i < row.bars; ++i) {
    const double x = i * (row.gap + bw);
    const double l = k.level(i);
    // The burst tapers from the centre outwards, down to 0.45 at both ends. The other variants
    // fall from left to right, from 1 to about 0.66 for the last of 24 bars.
    const double t = burst ? std::clamp(1 - std::abs(i - half) / half * 0.55, 0.35, 1.0)
                           : 1 - static_cast<double>(i) / row.bars * 0.35;
    // A silent bar keeps 8 % of its possible height, and at least 2 units. The early return for
    // heights below 2 keeps the lower limit from passing the upper one, which std::clamp does not
    // allow.
    const double bh = std::clamp(row.u * k.h * (0.92 * l + 0.08) * t, 2.0, k.h);
    const QRectF bar =
        row.middle ? QRectF(x, k.h / 2 - bh, bw, 2 * bh) : QRectF(x, k.h - bh, bw, bh);
    QPainterPath path;
    path.addRoundedRect(bar, row.radius, row.radius);
    k.fill(path, row.neon ? withOpacity(k.neon(l), 0.45 + 0.55 * l)
                          : withOpacity(k.s.accent, 0.4 + 0.55 * l));
    if (variant == 3 && l > 0.35) {
      k.glow(QPointF(x + bw / 2, k.h - bh), 0.55 * bw,
             withOpacity(QColor::fromRgba(0xFFFFE082), 0.35 * l), 3);
    }
    if (burst) k.stroke(path, withOpacity(kWhite, 0.35 * l), 1);
  }
}

void paintWave(Canvas& k, int variant) {
  const auto count = static_cast<int>(k.s.levels.size());
  // The strokes reach the painter when this object is destroyed at the end of the function, so the
  // line of variant 3 lands on top of the area filled below.
  GraphStrokeLayer lines(k.p, QSizeF(k.w, k.h));
  if (variant == 3) {
    // With at least 24 points n - 1 cannot be zero; missing levels are repeated by level().
    const int n = std::max(24, count);
    QPolygonF line;
    for (int j = 0; j < n; ++j)
      line << QPointF(k.w * j / (n - 1), 0.62 * k.h - 0.5 * k.h * k.level(j));
    // A copy, because the two bottom corners close the area but must not become part of the
    // stroked line.
    QPolygonF area = line;
    area << QPointF(k.w, k.h) << QPointF(0, k.h);
    QLinearGradient gradient(0, 0, 0, k.h);
    gradient.setColorAt(0, withOpacity(k.s.accent, 0.45));
    gradient.setColorAt(1, withOpacity(k.s.accent, 0.05));
    // The line covers the area's edge, so the area needs no smoothing of its own.
    k.p.setRenderHint(QPainter::Antialiasing, false);
    k.p.setPen(Qt::NoPen);
    k.p.setBrush(gradient);
    k.p.drawPolygon(area);
    k.p.setRenderHint(QPainter::Antialiasing, true);
    lines.stroke(line, withOpacity(kWhite, 0.85), 2.4);
    return;
  }
  const int n = std::max(20, count);
  for (int layer = 0; layer <= variant; ++layer) {
    QPolygonF line;
    for (int j = 0; j < n; ++j) {
      const double l = k.level(j);
      // The level sets the height of the swing and also shifts its phase, so a changing level
      // moves the wave sideways too. Successive layers swing less: 0.48, 0.38 and 0.28 of the
      // height.
      double d = l * k.h * (0.48 - 0.1 * layer) * std::sin(0.55 * j + 3.2 * l + 1.1 * layer);
      if (layer % 2 == 1) d *= -0.85;
      line << QPointF(k.w * j / (n - 1), 0.52 * k.h - d);
    }
    // While playing, the layers get 0.9, 0.72 and 0.54; otherwise 0.4, 0.22 and a third value of
    // 0.04 that is raised to 0.15.
    const double opacity = std::clamp((k.s.playing ? 0.9 : 0.4) - 0.18 * layer, 0.15, 0.95);
    lines.stroke(line, withOpacity(layer == 0 ? k.s.accent : kWhite, opacity),
                 layer == 0 ? 2.4 : 1.6);
  }
}

void paintCircular(Canvas& k, int variant) {
  const double base = 0.18 * k.m;
  const double a = k.a;
  if (variant == 0) {
    const double r = base * (1.05 + 0.85 * a);
    k.glow(k.c, 0.55 * r, withOpacity(k.s.accent, 0.22 + 0.35 * a), 6);
    k.ring(k.c, r, withOpacity(k.s.accent, 0.7 + 0.3 * a), 2.8);
    // The outer rings spread with the mean level: at 0.6 they lie at 1.22, 1.44 and 1.66 times r,
    // each fainter than the one before.
    for (int e = 1; e <= 3; ++e) {
      k.ring(k.c, r * (1 + 0.22 * e * (a + 0.4)), withOpacity(k.s.accent, 0.28 / e), 1.2);
    }
  } else if (variant == 1) {
    // Here the number of rings follows the real levels, so an empty list draws nothing instead of
    // using the fallback of level().
    const int rings = std::min(static_cast<int>(k.s.levels.size()), 6);
    for (int i = 0; i < rings; ++i) {
      const double l = k.level(i);
      k.ring(k.c, base * (0.55 + 0.38 * i) * (0.85 + 0.45 * l),
             withOpacity(k.neon(l), 0.35 + 0.55 * l), 1.6 + 1.8 * l);
    }
  } else if (variant == 2) {
    const double r = base * (1.1 + 0.5 * a);
    k.ring(k.c, r, withOpacity(kWhite, 0.25), 1.4);
    for (int i = 0; i < 24; ++i) {
      const double l = k.level(i);
      k.spoke(2 * kPi * i / 24 - kPi / 2, 0.72 * r, r * (1.05 + 0.55 * l),
              withOpacity(k.neon(l), 0.4 + 0.55 * l), 2.2);
    }
  } else {
    for (int side = 0; side < 2; ++side) {
      const QPointF centre(k.w / 2 + (side == 0 ? -0.18 : 0.18) * k.w, k.h / 2);
      // The sides read levels 0 and 5. With exactly five levels the index wraps and both show
      // level 0.
      const double l = k.level(5 * side);
      const double f = base * (0.9 + 0.55 * a);
      k.ring(centre, f * (0.7 + 0.45 * l), withOpacity(k.neon(l), 0.55 + 0.4 * l), 2.2);
      k.glow(centre, f * 0.35 * (l + 0.8), withOpacity(k.s.accent, 0.2 + 0.35 * l), 5);
    }
  }
}

void paintRadial(Canvas& k, int variant) {
  static constexpr std::array<int, 5> kSpokes{16, 24, 32, 48, 36};
  const bool star = variant == 4;
  const int spokes = kSpokes[static_cast<std::size_t>(variant)];
  const double b = k.m * (star ? 0.18 : 0.26);
  for (int i = 0; i < spokes; ++i) {
    const double l = k.level(i);
    // Beyond the base radius a spoke measures 0.6 to 2.2 times b for the star and 0.4 to 1.55
    // times b otherwise, so silent spokes stay visible.
    const double reach = star ? b + b * (0.6 + 1.6 * l) : b + b * (0.4 + 1.15 * l);
    k.spoke(2 * kPi * i / spokes - kPi / 2, b, reach, withOpacity(k.neon(l), 0.35 + 0.6 * l),
            star ? 2 + 2.2 * l : 1.6 + 1.4 * l);
  }
  k.ring(k.c, 0.92 * b, withOpacity(kWhite, 0.2), 1);
}

void paintParticles(Canvas& k, int variant) {
  static constexpr std::array<int, 5> kCounts{18, 28, 40, 56, 48};
  // From 4 units upwards the position limits 2 and size - 2 below are in order, as std::clamp
  // requires.
  if (k.w < 4 || k.h < 4) return;
  const int count = kCounts[static_cast<std::size_t>(variant)];
  const bool fountain = variant == 4;
  for (int i = 0; i < count; ++i) {
    const double l = k.level(i);
    const double t = static_cast<double>(i) / count;
    QPointF at;
    if (fountain) {
      // The fan spans 0.95 pi around straight up: the first dot, with t = 0, points to -0.975 pi,
      // almost due left. The sine is negative over this whole range, so adding it lifts the dots
      // above their origin at 0.88 of the height.
      const double phi = (t - 0.5) * kPi * 0.95 - kPi / 2;
      const double rho = (0.15 + 0.75 * l) * k.m;
      at = QPointF(k.w / 2 + 0.85 * rho * std::cos(phi), 0.88 * k.h + rho * std::sin(phi));
    } else {
      // Each dot has its own slot across the width and rises with its level; the sine scatters it
      // by up to 4 units.
      at = QPointF((i + 0.5) / count * k.w,
                   (0.82 - 0.72 * l) * k.h + 4 * std::sin(1.7 * i + 4 * k.a));
    }
    at = QPointF(std::clamp(at.x(), 2.0, k.w - 2), std::clamp(at.y(), 2.0, k.h - 2));
    const double radius = (variant <= 1 ? 3.2 : 4.2) * l + 1.2;
    // The inner blend runs from accent to amber with the dot's index, the outer one from white to
    // that colour with its level.
    k.disc(at, radius,
           withOpacity(blend(kWhite, blend(k.s.accent, kAmber, t), l), 0.25 + 0.65 * l));
    if ((variant == 3 || fountain) && l > 0.55) {
      k.glow(at, 2.2 * radius, withOpacity(k.s.accent, 0.12 * l), 4);
    }
  }
}

QColor auroraPalette(const Canvas& k, int variant, double t) {
  switch (variant) {
    case 0:
      return blend(k.s.accent, QColor::fromRgba(0xFFFF8A80), t);
    case 1:
      return blend(QColor::fromRgba(0xFFE040FB), QColor::fromRgba(0xFF40C4FF), t);
    case 2:
      return blend(k.s.accent, QColor::fromRgba(0xFFFFAB40), t);
    default:
      return blend(QColor::fromRgba(0xFF80D8FF), QColor::fromRgba(0xFFE1F5FE), t);
  }
}

void paintAurora(Canvas& k, int variant) {
  GraphStrokeLayer curtains(k.p, QSizeF(k.w, k.h));
  for (int curtain = 0; curtain < 5; ++curtain) {
    QPolygonF line;
    for (int j = 0; j < 28; ++j) {
      // Each curtain starts three levels further on, so neighbouring curtains show the same levels
      // shifted sideways.
      const double l = k.level(3 * curtain + j);
      // The curtains hang at 0.22 to 0.78 of the height, in steps of 0.14. A level above 0.4
      // pushes its point down, a lower one lifts it.
      line << QPointF(k.w * j / 27, k.h * (0.22 + 0.14 * curtain) +
                                        0.08 * k.h * std::sin(0.45 * j + 0.8 * curtain + 3 * k.a) +
                                        0.18 * k.h * (l - 0.4));
    }
    // The last curtain passes 4 / 5.0 = 0.8, so the palette's second colour is approached but not
    // reached.
    const QColor colour = withOpacity(auroraPalette(k, variant, curtain / 5.0), 0.35 + 0.45 * k.a);
    const double width = 2.2 + 1.4 * k.a;
    if (variant == 0) {
      // Blurred: wider by two sigma and fainter.
      curtains.stroke(line, withOpacity(colour, colour.alphaF() * 0.6), width + 2 * 3);
    } else {
      curtains.stroke(line, colour, width);
    }
  }
}

void paintTunnel(Canvas& k, int variant) {
  const int shapes = variant == 3 ? 8 : 6;
  for (int i = 0; i < shapes; ++i) {
    const double l = k.level(i);
    // Equal steps outwards, each varied by its own level and the mean. The third of six shapes
    // with m = 200, l = 1 and a mean of 0.5 gets 0.5 * 96 * 1.1 * 1 = 52.8.
    const double r =
        static_cast<double>(i + 1) / shapes * 0.48 * k.m * (0.75 + 0.35 * l) * (0.9 + 0.2 * k.a);
    const QColor colour = withOpacity(k.neon(l), 0.25 + 0.55 * l);
    const double width = 1.4 + 2 * l;
    if (variant == 1) {
      QPainterPath hexagon;
      for (int j = 0; j < 6; ++j) {
        // The first corner points straight up; the others follow at 60 degrees.
        const double angle = j * kPi / 3 - kPi / 2;
        const QPointF point(k.c.x() + r * std::cos(angle), k.c.y() + r * std::sin(angle));
        if (j == 0) {
          hexagon.moveTo(point);
        } else {
          hexagon.lineTo(point);
        }
      }
      hexagon.closeSubpath();
      k.stroke(hexagon, colour, width);
    } else if (variant == 2) {
      // One axis is multiplied by g and the other divided by it, which keeps the area the same:
      // level 1 gives 1.125, a wide ellipse, level 0 gives 0.875, a tall one, and 0.5 a circle.
      const double g = 1 + 0.25 * (l - 0.5);
      k.p.setBrush(Qt::NoBrush);
      k.p.setPen(QPen(colour, width));
      k.p.drawEllipse(k.c, r * g, r / g);
    } else {
      k.ring(k.c, r, colour, width);
    }
  }
}

void paintLightning(Canvas& k, int variant) {
  static constexpr std::array<int, 4> kBolts{1, 2, 4, 2};
  // From 8 units upwards the side limits 4 and width - 4 are in order for the clamp below.
  if (k.w < 8) return;
  const bool arc = variant == 3;
  const int bolts = kBolts[static_cast<std::size_t>(variant)];
  const int segments = arc ? 6 : 8;
  // Offsets which levels shape the bolts: a mean of 0.63 gives 6, and the offset changes only when
  // the mean crosses a tenth.
  const int e = static_cast<int>(std::floor(10 * k.a));
  for (int b = 0; b < bolts; ++b) {
    double x = static_cast<double>(b + 1) / (bolts + 1) * k.w;
    QPainterPath path(QPointF(x, 2));
    for (int j = 0; j < segments; ++j) {
      const double l = k.level(7 * b + e + j);
      // Steps alternate right and left and add up in x without a limit; only the drawn point is
      // kept 4 units from the sides.
      x += (6 + 14 * l) * (j % 2 == 0 ? 1 : -1) * (arc ? 1.4 : 1);
      // The extra 0.5 stops the tip short of the bottom edge, at 8 / 8.5 of the height for eight
      // segments.
      path.lineTo(std::clamp(x, 4.0, k.w - 4), (j + 1) / (segments + 0.5) * k.h);
    }
    k.stroke(path, withOpacity(k.neon(0.4 + 0.5 * k.a), 0.55 + 0.4 * k.a), 1.6 + 1.8 * k.a,
             Qt::RoundCap, Qt::RoundJoin);
    k.softStroke(path, withOpacity(k.s.accent, 0.12 + 0.12 * k.a), 4, 3);
  }
  const int sparks = variant <= 1 ? 5 : 10;
  for (int j = 0; j < sparks; ++j) {
    const double l = k.level(2 * j);
    if (l < 0.4) continue;
    // Louder sparks sit higher: level 1 at 0.3 of the height, level 0.4 at 0.6.
    k.disc(QPointF((j + 0.5) / sparks * k.w, (0.3 + 0.5 * (1 - l)) * k.h), 1.2 + 2.5 * l,
           withOpacity(QColor::fromRgba(0xFFFFF59D), 0.5 + 0.4 * l));
  }
}

}  // namespace

RadioVizPainter::RadioVizPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setAcceptedMouseButtons(Qt::NoButton);
}

void RadioVizPainter::setMode(int mode) {
  RadioVizScene next = m_scene;
  next.mode = RadioVisualizerModeX::fromIndex(mode);
  // The new mode may have fewer variants: variant 4 of spectrumBars becomes 3 in wave. The lowered
  // value is not restored later, so set the mode before the variant.
  next.variant = RadioVisualizerModeX::clampVariant(next.mode, next.variant);
  changeTo(std::move(next));
}

void RadioVizPainter::setVariant(int variant) {
  RadioVizScene next = m_scene;
  next.variant = RadioVisualizerModeX::clampVariant(next.mode, variant);
  changeTo(std::move(next));
}

void RadioVizPainter::setLevels(const QList<qreal>& levels) {
  RadioVizScene next = m_scene;
  next.levels = levels;
  changeTo(std::move(next));
}

void RadioVizPainter::setPlaying(bool playing) {
  RadioVizScene next = m_scene;
  next.playing = playing;
  changeTo(std::move(next));
}

void RadioVizPainter::setAccent(const QColor& accent) {
  RadioVizScene next = m_scene;
  next.accent = accent;
  // shouldRepaint() does not compare the accent, so a new colour asks for its own repaint. The
  // comparison must come before changeTo(), which overwrites m_scene.
  const bool recolour = next.accent != m_scene.accent;
  changeTo(std::move(next));
  if (recolour) update();
}

void RadioVizPainter::changeTo(RadioVizScene next) {
  // The comparison is with the scene last painted, not the last one set, so small level changes
  // add up until they pass the threshold.
  const bool repaint = !m_hasPainted || shouldRepaint(m_painted, next);
  m_scene = std::move(next);
  emit sceneChanged();
  if (repaint) update();
}

void RadioVizPainter::paint(QPainter* painter) {
  m_painted = m_scene;
  m_hasPainted = true;
  paintScene(*painter, size(), m_scene);
}

bool RadioVizPainter::shouldRepaint(const RadioVizScene& old, const RadioVizScene& next) {
  if (old.mode != next.mode || old.variant != next.variant || old.playing != next.playing ||
      old.levels.size() != next.levels.size()) {
    return true;
  }
  // The sizes are equal by now, so one index serves both lists. A single level beyond the
  // threshold is enough.
  for (qsizetype i = 0; i < old.levels.size(); ++i) {
    if (std::abs(old.levels[i] - next.levels[i]) > kRepaintThreshold) return true;
  }
  return false;
}

void RadioVizPainter::paintScene(QPainter& painter, QSizeF size, const RadioVizScene& scene) {
  // Written as negated comparisons so that NaN sizes are turned away too.
  if (!(size.width() > 0) || !(size.height() > 0)) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  Canvas canvas(painter, size, scene);
  // The scene arrives as a parameter and need not have passed through the setters, so its variant
  // is clamped here again.
  const int variant = RadioVisualizerModeX::clampVariant(scene.mode, scene.variant);
  switch (scene.mode) {
    case RadioVisualizerMode::spectrumBars:
      paintBars(canvas, variant);
      break;
    case RadioVisualizerMode::wave:
      paintWave(canvas, variant);
      break;
    case RadioVisualizerMode::circular:
      paintCircular(canvas, variant);
      break;
    case RadioVisualizerMode::radialSpectrum:
      paintRadial(canvas, variant);
      break;
    case RadioVisualizerMode::particles:
      paintParticles(canvas, variant);
      break;
    case RadioVisualizerMode::aurora:
      paintAurora(canvas, variant);
      break;
    case RadioVisualizerMode::tunnel:
      paintTunnel(canvas, variant);
      break;
    case RadioVisualizerMode::lightning:
      paintLightning(canvas, variant);
      break;
  }
  painter.restore();
}

}  // namespace tarvio::radio
