// Draws the program's icon and writes it as a Windows icon file: 16, 32, 48 and 256 pixels, each
// 32-bit with alpha. Usage: tarvio_icon OUT.ico
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int kSizes[] = {16, 32, 48, 256};

struct Pixel {
  std::uint8_t b, g, r, a;
};

// Coverage of a pixel by the shape `inside`, from 4 x 4 samples: smooth edges at every size.
template <typename Inside>
double coverage(int x, int y, Inside inside) {
  int hits = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      hits += inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0) ? 1 : 0;
    }
  }
  return hits / 16.0;
}

// A rounded square going from deep blue to teal, with a light play triangle.
std::vector<Pixel> draw(int size) {
  const double s = size;
  const double radius = s * 0.22;
  const auto inTile = [&](double x, double y) {
    const double cx = std::clamp(x, radius, s - radius);
    const double cy = std::clamp(y, radius, s - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  };
  // Triangle pointing right, its centroid at the tile's centre.
  const double left = s * 0.36, right = s * 0.72, top = s * 0.27, bottom = s * 0.73;
  const auto inPlay = [&](double x, double y) {
    if (x < left || x > right) {
      return false;
    }
    const double half = (bottom - top) / 2 * (right - x) / (right - left);
    return std::abs(y - s / 2) <= half;
  };
  std::vector<Pixel> pixels(static_cast<std::size_t>(size * size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double tile = coverage(x, y, inTile);
      const double play = coverage(x, y, inPlay);
      const double t = (x + y) / (2.0 * s);
      const double r = (1 - play) * (18 + 10 * t) + play * 245;
      const double g = (1 - play) * (52 + 120 * t) + play * 248;
      const double b = (1 - play) * (130 + 60 * t) + play * 250;
      pixels[static_cast<std::size_t>(y * size + x)] = {
          static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r),
          static_cast<std::uint8_t>(std::lround(255 * tile))};
    }
  }
  return pixels;
}

void put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xffff);
  put16(out, value >> 16);
}

// One image as the icon format stores it: a bitmap header of twice the height, the colour rows
// bottom-up, then an all-clear mask (the alpha channel decides).
std::vector<std::uint8_t> image(int size) {
  const std::vector<Pixel> pixels = draw(size);
  const std::uint32_t maskRow = static_cast<std::uint32_t>((size + 31) / 32 * 4);
  std::vector<std::uint8_t> out;
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(size));
  put32(out, static_cast<std::uint32_t>(size * 2));
  put16(out, 1);
  put16(out, 32);
  put32(out, 0);
  put32(out,
        static_cast<std::uint32_t>(size * size * 4) + maskRow * static_cast<std::uint32_t>(size));
  for (int i = 0; i < 4; ++i) {
    put32(out, 0);
  }
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) {
      const Pixel& p = pixels[static_cast<std::size_t>(y * size + x)];
      out.insert(out.end(), {p.b, p.g, p.r, p.a});
    }
  }
  out.insert(out.end(), maskRow * static_cast<std::size_t>(size), 0);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tarvio_icon OUT.ico\n", stderr);
    return 2;
  }
  std::vector<std::vector<std::uint8_t>> images;
  for (int size : kSizes) {
    images.push_back(image(size));
  }
  std::vector<std::uint8_t> file;
  put16(file, 0);
  put16(file, 1);
  put16(file, static_cast<unsigned>(images.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int size = kSizes[i];
    file.push_back(static_cast<std::uint8_t>(size == 256 ? 0 : size));
    file.push_back(static_cast<std::uint8_t>(size == 256 ? 0 : size));
    file.push_back(0);
    file.push_back(0);
    put16(file, 1);
    put16(file, 32);
    put32(file, static_cast<std::uint32_t>(images[i].size()));
    put32(file, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const auto& bytes : images) {
    file.insert(file.end(), bytes.begin(), bytes.end());
  }
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return out ? 0 : 1;
}
