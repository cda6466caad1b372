/*
 * Builds PNG files in memory, with zlib for the packing and the checksums. A picture path is
 * matched against one pattern, whose kind picks the size and the colours; the pixels are then laid
 * out as raw rows, packed into a single data chunk and framed by a header and an end chunk. No
 * picture is kept between calls.
 */
#include "test_pictures.h"

#include <array>
#include <regex>
#include <vector>

#include <zlib.h>

namespace tarvio::test_panel {

namespace {

// Highest byte first, as PNG stores its numbers: 200 becomes 00 00 00 C8.
void putU32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// The length counts the data alone, while the checksum covers type and data, so those two are
// joined before crc32 runs.
void chunk(std::string& out, const char* type, const std::string& data) {
  putU32(out, static_cast<std::uint32_t>(data.size()));
  std::string body(type, 4);
  body += data;
  out += body;
  putU32(out, static_cast<std::uint32_t>(
                  crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

}  // namespace

std::string TestPictures::png(int width, int height, std::uint32_t color, std::uint32_t band) {
  std::vector<unsigned char> raw;
  // One filter byte and three colour bytes per pixel in each row: 601 bytes for a width of 200.
  raw.reserve(static_cast<std::size_t>(height) * (1 + width * 3));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    // Whole-number bounds, the lower one included and the upper one not: a height of 300 has its
    // band in rows 120 to 179.
    const bool inBand = y >= height * 2 / 5 && y < height * 3 / 5;
    const std::uint32_t rgb = inBand ? band : color;
    for (int x = 0; x < width; ++x) {
      raw.push_back(static_cast<unsigned char>(rgb >> 16));
      raw.push_back(static_cast<unsigned char>(rgb >> 8));
      raw.push_back(static_cast<unsigned char>(rgb));
    }
  }
  // compressBound gives the worst case, so the buffer is large enough; compress then puts the real
  // length into packedSize, and the resize drops the unused tail.
  uLongf packedSize = compressBound(raw.size());
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(), raw.size());
  packed.resize(packedSize);

  std::string header;
  putU32(header, static_cast<std::uint32_t>(width));
  putU32(header, static_cast<std::uint32_t>(height));
  header += std::string{8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, no filter, no interlace

  std::string out("\x89PNG\r\n\x1a\n", 8);
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", {});
  return out;
}

std::uint32_t TestPictures::patternColor(int id) {
  // Twelve colours far from each other and from the sand band.
  static constexpr std::array<std::uint32_t, 12> kColors = {0xC0392B, 0x2980B9, 0x27AE60, 0x8E44AD,
                                                            0xD35400, 0x16A085, 0x2C3E50, 0xE84393,
                                                            0x00CEC9, 0x6C5CE7, 0xB33771, 0x3B3B98};
  // The remainder of a negative id is negative in C++, so 12 is added before the second remainder:
  // -1 gives 11, and 14 gives 2.
  return kColors[static_cast<std::size_t>((id % 12 + 12) % 12)];
}

std::optional<std::string> TestPictures::forPath(const std::string& path) {
  static const std::regex kPicture(R"(/pictures/(poster|backdrop|pattern|large)/(\d+)\.png)");
  std::smatch match;
  if (!std::regex_match(path, match, kPicture)) return std::nullopt;
  if (match[1] == "poster") return png(200, 300, kPosterColor, kPosterBand);
  if (match[1] == "pattern") {
    return png(200, 300, patternColor(std::stoi(match[2].str())), kPosterBand);
  }
  if (match[1] == "large") {
    return png(1000, 1500, patternColor(std::stoi(match[2].str())), kPosterBand);
  }
  return png(640, 360, kBackdropColor, kBackdropBand);
}

}  // namespace tarvio::test_panel
