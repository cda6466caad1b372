/*
 * Sums light in floating point on a canvas and turns it into 8-bit pixels only at the end, so
 * overlapping glows can add up past 1 without loss. The first pass sets each pixel from layered
 * noise: cloud density, hue, amber light, dust and vignette. The second adds the stars, and has to
 * come after because the first overwrites what the canvas holds. Noise seeds and the generator's
 * start value are constants, so the picture depends on width and height alone.
 */
#include "nebula_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace tarvio::tools {

namespace {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb mix(Rgb a, Rgb b, double t) { return a * (1 - t) + b * t; }

// Flat at 0 below edge0 and at 1 above edge1, with no kink at either end. The edges must differ,
// as their difference is the divisor.
double smoothstep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// The coordinates are cast to unsigned so that negative lattice cells and overflowing products
// wrap in a defined way.
std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 0x8da6b343U) ^
                    (static_cast<std::uint32_t>(y) * 0xd8163841U);
  h ^= h >> 15;
  h *= 0x2c1b3c6dU;
  h ^= h >> 12;
  h *= 0x297a2d39U;
  h ^= h >> 15;
  return h;
}

// Gradient noise on the integer lattice, about -1 .. 1, with a quintic fade (no creases).
double noise(double x, double y, std::uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
  const double dx = x - fx, dy = y - fy;
  const auto corner = [&](std::int32_t cx, std::int32_t cy) {
    // The hash over 2^32 becomes an angle in [0, 2 pi), the direction of this corner's unit
    // gradient. Its dot product with the offset from the corner is 0 at the corner itself, so the
    // noise is 0 at lattice points.
    const double angle = hash(ix + cx, iy + cy, seed) * (2 * std::numbers::pi / 4294967296.0);
    return std::cos(angle) * (dx - cx) + std::sin(angle) * (dy - cy);
  };
  const auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
  const double u = fade(dx), v = fade(dy);
  const double top = corner(0, 0) + u * (corner(1, 0) - corner(0, 0));
  const double bottom = corner(0, 1) + u * (corner(1, 1) - corner(0, 1));
  // With unit gradients the blend peaks near 0.707; 1.4 stretches that to about 0.99.
  return 1.4 * (top + v * (bottom - top));
}

double fbm(double x, double y, int octaves, std::uint32_t seed) {
  // Dividing by the summed amplitudes keeps the range of a single noise call: four octaves add up
  // to 0.9375. At least one octave is needed, or the result is 0 / 0.
  double sum = 0, amplitude = 0.5, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * noise(x, y, seed + static_cast<std::uint32_t>(i) * 101U);
    norm += amplitude;
    // Rotate each octave a little so the lattice never lines up.
    const double nx = 1.6 * x - 1.2 * y + 3.1, ny = 1.2 * x + 1.6 * y - 1.7;
    // The step also doubles the frequency, as (1.6, 1.2) has length 2. Both new coordinates are
    // computed before x changes, since each needs the old pair.
    x = nx;
    y = ny;
    amplitude *= 0.5;
  }
  return sum / norm;
}

// Distance of (x, y) (height units) from the sweeping spine of the cloud, lower left to upper
// right.
double bandWeight(double x, double y, double aspect) {
  const double u = x / aspect;
  // y grows downwards, so the spine runs from about 0.82 at the left edge to 0.22 at the right.
  // The weight is 1 on it and 1/e at a vertical offset of 0.36.
  const double spine = 0.78 - 0.55 * u + 0.07 * std::sin(5.5 * u + 0.6);
  const double d = (y - spine) / 0.36;
  return std::exp(-d * d);
}

class Random {
 public:
  double next() {
    m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 53 bits fit a double exactly, so the result lies in [0, 1) and never reaches 1.
    return static_cast<double>(m_state >> 11) / static_cast<double>(1ULL << 53);
  }

 private:
  std::uint64_t m_state = 0x9e3779b97f4a7c15ULL;
};

class Canvas {
 public:
  Canvas(int width, int height)
      : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height) {}

  // Row by row, without a bounds check: callers clip their coordinates first.
  Rgb& at(int x, int y) { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }

  // Adds a round glow of `colour` with the given spread (pixels), cut at three spreads.
  void glow(double cx, double cy, double sigma, Rgb colour) {
    // At three spreads the weight is exp(-4.5), about 0.011, so the cut edge hardly shows.
    const int reach = static_cast<int>(std::ceil(sigma * 3));
    for (int y = std::max(0, int(cy) - reach); y <= std::min(m_height - 1, int(cy) + reach); ++y) {
      for (int x = std::max(0, int(cx) - reach); x <= std::min(m_width - 1, int(cx) + reach); ++x) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        const double w = std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma));
        at(x, y) = at(x, y) + colour * w;
      }
    }
  }

  // Thin cross-shaped rays of a bright star, fading with distance.
  void rays(double cx, double cy, double length, Rgb colour) {
    const int reach = static_cast<int>(length);
    for (int i = -reach; i <= reach; ++i) {
      const double w = std::pow(1 - std::abs(i) / length, 3);
      const int x = int(cx) + i, y = int(cy) + i;
      // Each arm also checks its fixed coordinate, since the star's centre may lie outside. At i =
      // 0 both arms hit the centre pixel, which gets the colour twice.
      if (x >= 0 && x < m_width && cy >= 0 && cy < m_height)
        at(x, int(cy)) = at(x, int(cy)) + colour * w;
      if (y >= 0 && y < m_height && cx >= 0 && cx < m_width)
        at(int(cx), y) = at(int(cx), y) + colour * w;
    }
  }

 private:
  int m_width;
  int m_height;
  std::vector<Rgb> m_pixels;
};

}  // namespace

QImage drawNebula(int width, int height) {
  Canvas canvas(width, height);
  const double aspect = double(width) / height;
  const Rgb deepBlue{0.07, 0.12, 0.34}, violet{0.30, 0.12, 0.46}, magenta{0.52, 0.15, 0.40},
      teal{0.05, 0.36, 0.46}, amber{0.96, 0.65, 0.14};
  struct Core {
    double x, y, radius, strength;  // fractions of the picture; strength of the amber light
  };
  constexpr std::array<Core, 2> kCores{{{0.66, 0.40, 0.16, 0.55}, {0.24, 0.70, 0.10, 0.30}}};

  for (int py = 0; py < height; ++py) {
    const double y = double(py) / height;
    const Rgb base = mix(Rgb{0.024, 0.022, 0.040}, Rgb{0.012, 0.012, 0.020}, y);
    for (int px = 0; px < width; ++px) {
      const double x = double(px) / height;  // height units, so features stay round
      const double sx = x * 2.4, sy = y * 2.4;
      const double qx = fbm(sx, sy, 4, 11U), qy = fbm(sx + 5.2, sy + 1.3, 4, 23U);
      // Shifting the sample point by two other noise fields bends the cloud into wisps.
      const double d = fbm(sx + 1.7 * qx, sy + 1.7 * qy, 6, 37U);
      const double band = bandWeight(x, y, aspect);
      const double cloud = std::pow(smoothstep(-0.5, 0.6, d), 1.4);
      const double density = cloud * (0.22 + 0.78 * band);

      const double hue = std::clamp(0.5 + 1.1 * fbm(sx * 0.6 + 11, sy * 0.6 - 4, 3, 53U), 0.0, 1.0);
      // Both branches give pure violet at hue 0.5, so there is no seam; 0.25 is half blue, 0.75
      // half teal.
      Rgb colour = hue < 0.5 ? mix(deepBlue, violet, hue * 2) : mix(violet, teal, hue * 2 - 1);
      colour = mix(colour, magenta, smoothstep(0.35, 0.9, density) * 0.6);

      double light = 0;
      for (const Core& core : kCores) {
        // Core positions are fractions of the width; multiplying back by the aspect keeps the
        // cores round.
        const double cx = (x / aspect - core.x) * aspect, cy = y - core.y;
        light += core.strength * std::exp(-(cx * cx + cy * cy) / (core.radius * core.radius));
      }
      const double dust = smoothstep(0.1, 0.6, fbm(sx * 1.9 + 7, sy * 1.9 + 2, 5, 71U)) * band;

      Rgb c = colour * (density * 0.95) + amber * (light * (0.2 + density) * 0.6);
      c = c * (1 - 0.75 * dust);
      const double ux = x / aspect - 0.5, uy = y - 0.5;
      // Measured in fractions of the picture, so the darkening is elliptical: a corner, at
      // distance 0.707, keeps about 60% of the light.
      const double vignette = 1 - 0.5 * smoothstep(0.35, 0.85, std::sqrt(ux * ux + uy * uy));
      canvas.at(px, py) = base + c * vignette;
    }
  }

  // Stars: many faint ones, denser inside the cloud, a few bright ones with halos and rays.
  Random random;
  const int count = width * height / 420;
  for (int i = 0; i < count; ++i) {
    // Separate declarators fix the order of the two draws. Adding, dropping or reordering a draw
    // moves every later star.
    const double x = random.next() * width, y = random.next() * height;
    const double keep = random.next();
    // A candidate survives with a chance of about 35% far from the spine, rising to 100% on it.
    if (keep > 0.35 + 0.65 * bandWeight(x / height, y / height, aspect)) continue;
    // The fifth power makes bright stars rare: a draw of 0.5 gives only 0.03.
    const double brightness = std::pow(random.next(), 5);
    const double tint = random.next();
    const Rgb colour = tint < 0.3    ? Rgb{0.75, 0.85, 1.0}
                       : tint < 0.85 ? Rgb{1, 1, 1}
                                     : Rgb{1.0, 0.85, 0.6};
    canvas.glow(x, y, 0.45 + 0.9 * brightness, colour * (0.04 + 0.9 * brightness));
  }
  for (int i = 0; i < 14; ++i) {
    const double x = (0.04 + 0.92 * random.next()) * width,
                 y = (0.04 + 0.92 * random.next()) * height;
    const Rgb colour = i % 3 == 0 ? Rgb{1.0, 0.88, 0.65} : Rgb{0.85, 0.92, 1.0};
    canvas.glow(x, y, 1.1, colour * 0.9);
    canvas.glow(x, y, 7, colour * 0.05);
    canvas.rays(x, y, 10 + 14 * random.next(), colour * 0.18);
  }

  QImage image(width, height, QImage::Format_RGB32);
  for (int py = 0; py < height; ++py) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
    for (int px = 0; px < width; ++px) {
      const Rgb c = canvas.at(px, py);
      // A soft shoulder keeps the bright cores from clipping.
      const auto channel = [](double v) {
        // The curve maps 1 to 0.74 (189 of 255) and reaches 1 at about 1.54; brighter sums still
        // need the clamp.
        return static_cast<int>(std::lround(255 * std::clamp(v / (1 + 0.35 * v), 0.0, 1.0)));
      };
      line[px] = qRgb(channel(c.r), channel(c.g), channel(c.b));
    }
  }
  return image;
}

}  // namespace tarvio::tools
