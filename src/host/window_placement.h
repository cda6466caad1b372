#pragma once

namespace tarvio::host {

// The outer rectangle of a new top-level window in physical pixels.
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

inline constexpr unsigned kBaseDpi = 96;

// Logical origin and size scaled by dpi / 96, each cut towards zero (168 dpi: 10 -> 17).
WindowPlacement scaledPlacement(int x, int y, int width, int height, unsigned dpi);

}  // namespace tarvio::host
