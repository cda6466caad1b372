#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvio::test_panel {

// Pictures the panel serves for posters and backdrops, drawn here: a flat colour with a lighter
// band across the middle, so that a test can find both in a grabbed window.
class TestPictures {
 public:
  static constexpr std::uint32_t kPosterColor = 0x2A9D8F;    // teal
  static constexpr std::uint32_t kPosterBand = 0xE9C46A;     // sand
  static constexpr std::uint32_t kBackdropColor = 0x3A2E6E;  // violet
  static constexpr std::uint32_t kBackdropBand = 0x5C4D9E;

  // "/pictures/poster/<n>.png" and "/pictures/backdrop/<n>.png".
  static std::string posterPath(int n) { return "/pictures/poster/" + std::to_string(n) + ".png"; }
  static std::string backdropPath(int n) {
    return "/pictures/backdrop/" + std::to_string(n) + ".png";
  }
  // Pictures told apart by id: "/pictures/pattern/<id>.png", 200 × 300 in the id's colour
  // (one of twelve) with the sand band, so a test can tell which poster a tile shows.
  static std::string patternPath(int id) {
    return "/pictures/pattern/" + std::to_string(id) + ".png";
  }
  static std::uint32_t patternColor(int id);

  // The PNG of a picture path; none for another path. "/pictures/large/<id>.png" is the pattern
  // picture at the size panels' own posters often have, 1000 × 1500.
  static std::optional<std::string> forPath(const std::string& path);
  // An RGB PNG of the colour with the band over the middle fifth of its height.
  static std::string png(int width, int height, std::uint32_t color, std::uint32_t band);
};

}  // namespace tarvio::test_panel
