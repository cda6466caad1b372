#pragma once

namespace tarvio::host {

// The fonts the program draws with, set before the GUI asks fontconfig for any: never a colour
// bitmap font (Qt 6.4's FreeType engine overruns its glyph buffer on them, and most desktops
// have one for emoji), and an outline emoji font last in every generic family, so the marks in
// the program's texts ("🆕", "🕐", "🏆") are drawn rather than boxes.
class FontRules {
 public:
  // The outline font the marks fall back to (Debian's fonts-symbola).
  static constexpr const char* kMarksFamily = "Symbola";

  // False when fontconfig refused the rules: the system's own configuration then stays.
  static bool apply();
};

}  // namespace tarvio::host
