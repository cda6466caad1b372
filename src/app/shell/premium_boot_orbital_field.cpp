/*
 * Computes and paints an animated planet sky from a clock t, an exit amount and a load progress.
 * The constructor fixes the random stars and motes once; paint then works out positions anew from
 * its arguments, so only the cached planet pictures carry over between frames. Each frame goes
 * from back to front: stars, orbit trails, dust, planets, with orbit positions passing through
 * positionAt and then pullToward. planetPicture calls paintPlanet when its cached image is
 * missing, too old or at another scale, so motion written into paintPlanet has to be matched in
 * pictureLifetime.
 */
#include "shell/premium_boot_orbital_field.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include "shell/paint_colours.h"

namespace tarvio::shell {
namespace {

constexpr double kTau = 2 * std::numbers::pi;
const QColor kAmber(0xF5, 0xA6, 0x23);

// A disc lit from the upper left: colours at even stops... given explicitly.
void body(QPainter& p, QPointF c, double r, std::initializer_list<std::pair<double, QColor>> stops,
          QPointF lightAt, double reach) {
  // For Saturn the gradient reaches 1.05 · 1.4 = 1.47 r from the light, while the far rim lies
  // about 1.52 r away, so the last colour is reached just inside the rim.
  QRadialGradient g(c + QPointF(lightAt.x() * r, lightAt.y() * r), reach * r * 1.4);
  for (const auto& [at, colour] : stops) g.setColorAt(at, colour);
  // terminator relies on this empty pen: it sets only a brush and would otherwise outline the
  // disc.
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(c, r, r);
}

// The shadowed lower right.
void terminator(QPainter& p, QPointF c, double r, double strength) {
  // Clear up to 0.55 · 1.2 = 0.66 r from the shifted centre, then darker outwards. The lower right
  // rim, about 1.18 r away, gets nearly the full strength, the upper left one about 0.3 of it.
  QRadialGradient g(c + QPointF(-0.16 * r, -0.08 * r), 1.2 * r);
  g.setColorAt(0, QColor(0, 0, 0, 0));
  g.setColorAt(0.55, QColor(0, 0, 0, 0));
  g.setColorAt(1, withAlpha(Qt::black, strength));
  p.setBrush(g);
  p.drawEllipse(c, r, r);
}

}  // namespace

QPointF PremiumBootOrbitalField::Planet::positionAt(const QSizeF& size, double t) const {
  const double theta = t * speed + phase;
  // Swells and shrinks the ellipse by up to 5.5 %. As this runs at 2.1 times the orbit's angle, a
  // turn doesn't end quite where it began.
  const double w = 1 + 0.055 * std::sin(2.1 * theta + 1.3 * phase);
  const double ex = rx * size.width() * orbitScale * w * std::cos(theta);
  const double ey = ry * size.height() * orbitScale * w * std::sin(theta);
  return {cx * size.width() + ex * std::cos(tilt) - ey * std::sin(tilt),
          cy * size.height() + ex * std::sin(tilt) + ey * std::cos(tilt)};
}

const std::array<PremiumBootOrbitalField::Planet, 4>& PremiumBootOrbitalField::defaultPlanets() {
  // Centres and orbit radii are fractions of the box, tilt and phase are radians, and speed is
  // radians per unit of t: Saturn's 0.042 makes a turn take 2π / 0.042, about 150. A planet's
  // place in the array is also its index for motes and pictures.
  static const std::array<Planet, 4> planets = {{
      {PlanetKind::saturn, 0.22, 0.62, 0.14, 0.09, -0.35, 0.042, 0.4, 58, 1.0, 0.035},
      {PlanetKind::jupiter, 0.78, 0.28, 0.11, 0.07, 0.22, 0.026, 2.1, 46, 0.72, 0.08},
      {PlanetKind::earth, 0.68, 0.72, 0.08, 0.05, 0.5, 0.058, 4.2, 20, 1.15, 0.08},
      {PlanetKind::mars, 0.38, 0.22, 0.06, 0.04, -0.15, 0.072, 1.0, 14, 0.55, 0.08},
  }};
  return planets;
}

PremiumBootOrbitalField::PremiumBootOrbitalField() {
  // All draws come from this one generator in sequence, so adding, dropping or moving one changes
  // everything laid out after it.
  std::mt19937 random(kSeed);
  std::uniform_real_distribution<double> draw(0.0, 1.0);
  for (int i = 0; i < kStars; ++i) {
    // Separate locals fix the order; two draws as arguments of one call could be evaluated either
    // way round.
    const double x = draw(random);
    const double y = draw(random);
    m_stars.emplace_back(x, y);
  }
  for (int i = 0; i < kStars; ++i) m_starPhases.push_back(kTau * draw(random));
  for (int i = 0; i < kDust; ++i) {
    const double a = draw(random);
    const double b = draw(random);
    const double c = draw(random);
    // The motes are dealt out in turn, 23 each to the first two planets and 22 each to the others.
    // Speeds lie in 0.06 to 0.18, sizes in 0.7 to 2.1.
    m_dust.push_back({i % 4, a, 0.06 + 0.12 * b, 0.7 + 1.4 * c});
  }
}

QPointF PremiumBootOrbitalField::pullToward(QPointF p, QPointF focal, double exit) {
  if (exit <= 0) return p;
  // Squaring makes the pull start gently: exit 0.5 covers a quarter of the way, exit 1 lands on
  // the focal point.
  return p + (focal - p) * (exit * exit);
}

double PremiumBootOrbitalField::planetRadius(const Planet& planet, double exit) {
  return planet.radius * (1 - 0.35 * exit);
}

double PremiumBootOrbitalField::pictureLifetime(const Planet& planet) {
  constexpr double kTolerance = 0.05;  // pixels
  // Dividing the tolerance by the fastest motion, where the sine's slope is 1, gives a bound that
  // holds at any t: about 2.5 for Saturn and 0.3 for Jupiter. The factors repeat those in
  // paintPlanet and must change with them.
  switch (planet.kind) {
    case PlanetKind::saturn:
      // The ring's far end, 1.95 r out, turns with 0.01·sin(0.5·ringRate·t).
      return kTolerance / (1.95 * planet.radius * 0.01 * 0.5 * planet.ringRate);
    case PlanetKind::jupiter:
      // The bands move by 0.02 r·sin(3·offset + 0.18·t).
      return kTolerance / (0.02 * planet.radius * 0.18);
    case PlanetKind::earth:
    // Neither drawing depends on t, so their pictures last until the scale changes.
    case PlanetKind::mars:
      break;
  }
  return std::numeric_limits<double>::infinity();
}

const QImage& PremiumBootOrbitalField::planetPicture(std::size_t index, double scale,
                                                     double t) const {
  PlanetPicture& picture = m_pictures[index];
  const Planet& planet = defaultPlanets()[index];
  // The absolute difference also catches a clock that has been set back.
  if (!picture.image.isNull() && picture.scale == scale &&
      std::abs(t - picture.drawnAt) <= pictureLifetime(planet)) {
    return picture.image;
  }
  const double r = planet.radius;
  double halfWidth = r;
  double halfHeight = r;
  if (planet.kind == PlanetKind::saturn) {
    // The ring's rotated ellipse, widened by its thickest stroke.
    const double a = 1.95 * r + 0.06 * r;
    const double b = 0.34 * r + 0.06 * r;
    // The ring's largest turn in paintPlanet: 0.28 plus the sway of 0.01.
    const double turn = 0.29;
    // hypot gives the half extents of a turned ellipse. For r = 58 the ring needs about 111.9
    // sideways but only 40.1 vertically, so the disc's own 58 decides the height.
    halfWidth = std::max(r, std::hypot(a * std::cos(turn), b * std::sin(turn)));
    halfHeight = std::max(r, std::hypot(a * std::sin(turn), b * std::cos(turn)));
  }
  // Even pixel sizes put the centre on a pixel corner.
  const int w = 2 * static_cast<int>(std::ceil((halfWidth + 2) * scale));
  const int h = 2 * static_cast<int>(std::ceil((halfHeight + 2) * scale));
  picture.image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  picture.image.fill(Qt::transparent);
  {
    QPainter p(&picture.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(w / 2.0, h / 2.0);
    p.scale(scale, scale);
    paintPlanet(p, planet, QPointF(0, 0), r, t);
  }
  picture.scale = scale;
  picture.drawnAt = t;
  return picture.image;
}

QPointF PremiumBootOrbitalField::dustAt(int i, const QSizeF& size, QPointF focal, double t,
                                        double exit, double progress) const {
  const Dust& mote = m_dust[static_cast<std::size_t>(i)];
  const auto& planets = defaultPlanets();
  const Planet& planet = planets[static_cast<std::size_t>(mote.planetIndex) % planets.size()];
  // Progress 1 makes the mote 12 % faster. Taking off the floor leaves the fraction of a turn,
  // also for a negative run: speed 0.1, t = 10, offset 0.5 and progress 0 give run 1.5 and u 0.5.
  const double run = mote.speed * t * (1 + 0.12 * progress) + mote.offset;
  const double u = run - std::floor(run);
  // u becomes a time on the planet's own orbit, where a full turn takes 2π / |speed|, so the mote
  // keeps to that path; 0.25 · t slowly shifts where its turn starts.
  return pullToward(planet.positionAt(size, u * kTau / std::abs(planet.speed) + 0.25 * t), focal,
                    exit);
}

void PremiumBootOrbitalField::paint(QPainter& p, const QSizeF& size, QPointF focal, double t,
                                    double exit, double progress) const {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  for (std::size_t i = 0; i < m_stars.size(); ++i) {
    const double twinkle = 0.35 + 0.65 * (0.5 + 0.5 * std::sin(m_starPhases[i] + 1.8 * t));
    p.setBrush(withAlpha(Qt::white, 0.75 * twinkle));
    const double r = i % 7 == 0 ? 1.4 : 0.9;
    p.drawEllipse(QPointF(m_stars[i].x() * size.width(), m_stars[i].y() * size.height()), r, r);
  }
  const auto& planets = defaultPlanets();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(withAlpha(kAmber, 0.08), 0.6));
  for (const Planet& planet : planets) {
    QPainterPath trail;
    // 49 points, from now to one turn ahead. Each is pulled on its own, so the whole orbit shrinks
    // towards the focal point with its planet.
    for (int j = 0; j <= 48; ++j) {
      const QPointF at = pullToward(
          planet.positionAt(size, t + (j / 48.0) * kTau / std::abs(planet.speed)), focal, exit);
      if (j == 0) {
        trail.moveTo(at);
      } else {
        trail.lineTo(at);
      }
    }
    p.drawPath(trail);
  }
  p.setPen(Qt::NoPen);
  for (int i = 0; i < kDust; ++i) {
    const Dust& mote = m_dust[static_cast<std::size_t>(i)];
    const double shine =
        std::clamp(0.2 + 0.5 * (0.5 + 0.5 * std::sin(mote.offset + 2 * t)), 0.08, 0.8);
    p.setBrush(withAlpha(kAmber, 0.65 * shine));
    p.drawEllipse(dustAt(i, size, focal, t, exit, progress), mote.size / 2, mote.size / 2);
  }
  // Higher planets first, so a lower one passes in front.
  std::array<std::size_t, 4> order{0, 1, 2, 3};
  std::array<QPointF, 4> centres;
  for (std::size_t i = 0; i < 4; ++i) {
    centres[i] = pullToward(planets[i].positionAt(size, t), focal, exit);
  }
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return centres[a].y() < centres[b].y(); });
  const QTransform& device = p.deviceTransform();
  // The length of the x unit on the device, which a rotation leaves unchanged.
  const double scale = std::hypot(device.m11(), device.m12());
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The pictures' edges are transparent: edge smoothing would only cost.
  p.setRenderHint(QPainter::Antialiasing, !m_planetPictures);
  for (std::size_t i : order) {
    if (!m_planetPictures) {
      paintPlanet(p, planets[i], centres[i], planetRadius(planets[i], exit), t);
      continue;
    }
    const QImage& picture = planetPicture(i, scale, t);
    // A pure translation would snap the picture to whole pixels; any scale makes the painter
    // resample it at its exact position, so a scale of exactly 1 is nudged.
    double k = planetRadius(planets[i], exit) / planets[i].radius / scale;
    if (k * scale == 1) k *= 1 - 1e-6;
    p.save();
    p.translate(centres[i]);
    // k undoes the picture's device scale and applies the exit's shrinking: at scale 2 and exit
    // 0.5 it is 0.825 / 2 = 0.4125.
    p.scale(k, k);
    p.drawImage(QPointF(-picture.width() / 2.0, -picture.height() / 2.0), picture);
    p.restore();
  }
}

void PremiumBootOrbitalField::paintPlanet(QPainter& p, const Planet& planet, QPointF c, double r,
                                          double t) {
  p.save();
  QPainterPath disc;
  disc.addEllipse(c, r, r);
  switch (planet.kind) {
    case PlanetKind::saturn: {
      p.translate(c);
      // Turns about the planet's centre, which translate has made the origin. The mean of -0.28
      // rad, about -16°, raises the ring's right end.
      p.rotate((-0.28 + 0.01 * std::sin(0.5 * planet.ringRate * t)) * 180 / std::numbers::pi);
      const QRectF ring(-1.95 * r, -0.34 * r, 3.9 * r, 0.68 * r);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(withAlpha(QColor(0x9A, 0x90, 0x80), 0.22), 0.11 * r));
      // Angles are in sixteenths of a degree and negative ones run clockwise, so this is the lower
      // half. Drawn before the body, it is hidden where the disc covers it.
      p.drawArc(ring, static_cast<int>(-3.6 * 16), static_cast<int>(-165.6 * 16));
      body(p, QPointF(0, 0), r,
           {{0, QColor(0xE8, 0xE0, 0xD0)},
            {0.32, QColor(0xC9, 0xB8, 0x96)},
            {0.68, QColor(0x9A, 0x88, 0x70)},
            {1, QColor(0x5A, 0x50, 0x48)}},
           QPointF(-0.38, -0.36), 1.05);
      QPainterPath local;
      local.addEllipse(QPointF(0, 0), r, r);
      p.save();
      p.setClipPath(local);
      p.setBrush(Qt::NoBrush);
      // Eleven flat ellipses from 0.48 r above the centre to 0.48 r below, strongest in the
      // middle. They are wider than the disc, so the clip cuts their ends.
      for (int i = -5; i <= 5; ++i) {
        const double v = i / 5.0;
        const double near = 1 - std::abs(v);
        QColor band = mixColours(QColor(0x8A, 0x80, 0x70), QColor(0xD8, 0xD0, 0xC0), 0.4 * near);
        p.setPen(QPen(withAlpha(band, 0.18 + 0.08 * near), (0.028 + 0.012 * near) * r));
        p.drawEllipse(QPointF(0, 0.48 * v * r), 1.025 * r, 0.12 * r);
      }
      // Lifts the clip and brings back the empty pen for terminator.
      p.restore();
      terminator(p, QPointF(0, 0), r, 0.48);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(withAlpha(QColor(0xD8, 0xD0, 0xC0), 0.55), 0.09 * r));
      // The upper half follows the body and so passes in front of it.
      p.drawArc(ring, static_cast<int>(-187.2 * 16), static_cast<int>(-136.8 * 16));
      const QRectF gap(-1.95 * 0.81 * r, -0.34 * 0.81 * r, 3.9 * 0.81 * r, 0.68 * 0.81 * r);
      p.setPen(QPen(withAlpha(Qt::black, 0.35), 0.04 * r));
      p.drawArc(gap, static_cast<int>(-189 * 16), static_cast<int>(-129.6 * 16));
      break;
    }
    case PlanetKind::jupiter: {
      body(p, c, r,
           {{0, QColor(0xE8, 0xDC, 0xC8)},
            {0.28, QColor(0xC8, 0x92, 0x5A)},
            {0.62, QColor(0x8B, 0x5A, 0x28)},
            {1, QColor(0x2A, 0x18, 0x10)}},
           QPointF(-0.35, -0.32), 1.08);
      p.setClipPath(disc);
      p.setBrush(Qt::NoBrush);
      struct Band {
        double offset, thickness;
        QColor colour;
      };
      // The bands are translucent, so their order counts: the later ones blend over the wide pale
      // one.
      const Band bands[] = {{0, 0.38, QColor(0xF0, 0xE8, 0xDC)},
                            {-0.22, 0.14, QColor(0x8B, 0x5A, 0x28)},
                            {-0.08, 0.18, QColor(0xE8, 0xDC, 0xC8)},
                            {0.12, 0.16, QColor(0x9A, 0x68, 0x30)},
                            {0.28, 0.12, QColor(0xD8, 0xC8, 0xB0)}};
      for (const Band& b : bands) {
        p.setPen(QPen(withAlpha(b.colour, 0.55), b.thickness * r));
        // 3 · offset gives each band its own phase; at r = 46 the drift stays within 0.92.
        const double y = 0.75 * b.offset * r + 0.02 * r * std::sin(3 * b.offset + 0.18 * t);
        p.drawEllipse(c + QPointF(0, y), 1.025 * r, 0.8 * b.thickness * r);
      }
      // Otherwise the spot and the terminator would be stroked with the last band's pen.
      p.setPen(Qt::NoPen);
      p.setBrush(withAlpha(QColor(0xBC, 0x60, 0x48), 0.72));
      p.drawEllipse(c + QPointF(0.18 * r, 0.06 * r), 0.14 * r, 0.08 * r);
      p.setClipping(false);
      terminator(p, c, r, 0.40);
      break;
    }
    case PlanetKind::earth: {
      body(p, c, r,
           {{0, QColor(0x4A, 0x9A, 0xD8)},
            {0.55, QColor(0x1E, 0x5A, 0x8A)},
            {1, QColor(0x0A, 0x28, 0x48)}},
           QPointF(-0.4, -0.35), 1.05);
      p.setClipPath(disc);
      p.setBrush(withAlpha(QColor(0x3A, 0x7A, 0x48), 0.55));
      p.drawEllipse(c + QPointF(-0.12 * r, -0.08 * r), 0.275 * r, 0.21 * r);
      p.drawEllipse(c + QPointF(0.22 * r, 0.12 * r), 0.175 * r, 0.14 * r);
      p.setBrush(withAlpha(Qt::white, 0.18));
      p.drawEllipse(c + QPointF(0.05 * r, -0.2 * r), 0.35 * r, 0.06 * r);
      p.setClipping(false);
      terminator(p, c, r, 0.42);
      break;
    }
    case PlanetKind::mars: {
      body(p, c, r,
           {{0, QColor(0xE0, 0x78, 0x48)},
            {0.35, QColor(0xB8, 0x48, 0x28)},
            {0.7, QColor(0x6A, 0x28, 0x18)},
            {1, QColor(0x30, 0x10, 0x08)}},
           QPointF(-0.42, -0.36), 1.06);
      p.setClipPath(disc);
      p.setBrush(withAlpha(QColor(0x8B, 0x38, 0x20), 0.35));
      p.drawEllipse(c + QPointF(-0.15 * r, 0.05 * r), 0.08 * r, 0.08 * r);
      p.setBrush(withAlpha(Qt::white, 0.08));
      p.drawEllipse(c + QPointF(0.1 * r, -0.12 * r), 0.06 * r, 0.06 * r);
      p.setClipping(false);
      terminator(p, c, r, 0.45);
      break;
    }
  }
  // Undoes the clip, Saturn's turn, the pen and the brush for the caller.
  p.restore();
}

}  // namespace tarvio::shell
