/*
 * Keeps the colours of the six themes in one constant table and hands out references into it. A
 * lookup turns the theme id straight into an index, so the order of the rows has to follow the
 * enum's values. The table is built on the first lookup and lives until the process exits, so
 * callers may keep the reference they get.
 */
#include "ui/theme/theme_palette.h"

#include <cstddef>

namespace tarvio::ui {
namespace {

// The result is filled by position, so the arguments have to stay in the field order of
// ThemePalette; two swapped colours would still compile.
ThemePalette palette(QRgb primary, QRgb accent, QRgb background, QRgb elevated, QRgb surface,
                     QRgb card, QRgb text, QRgb secondary, QRgb muted, QRgb divider, QRgb glow,
                     bool dark, QRgb hero0, QRgb hero1, QRgb hero2) {
  // fromRgba keeps the top byte as alpha. Building a QColor directly from the QRgb would ignore
  // it, and a glow of 0x66 (40% opaque) would come out solid.
  const auto c = [](QRgb argb) { return QColor::fromRgba(argb); };
  return ThemePalette{c(primary),
                      c(accent),
                      c(background),
                      c(elevated),
                      c(surface),
                      c(card),
                      c(text),
                      c(secondary),
                      c(muted),
                      c(divider),
                      c(glow),
                      dark,
                      {c(hero0), c(hero1), c(hero2)}};
}

// In the order of AppThemeId. The dark premium glow is a blue although its accent is red; the
// amoled glow is denser (0x88) than the others (0x66).
const std::array<ThemePalette, 6>& palettes() {
  static const std::array<ThemePalette, 6> all{
      palette(0xFFE50914, 0xFF5EC8FF, 0xFF0B1426, 0xFF101D35, 0xFF152238, 0xFF1A2740, 0xFFF5F5F7,
              0xFF94A8C4, 0xFF5C6F8A, 0xFF243552, 0x662B7FFF, true, 0xFF152A52, 0xFF0B1426,
              0xFF060A14),
      palette(0xFF3B82F6, 0xFF60A5FA, 0xFF0B1020, 0xFF111827, 0xFF1E293B, 0xFF273449, 0xFFF1F5F9,
              0xFF94A3B8, 0xFF64748B, 0xFF334155, 0x663B82F6, true, 0xFF0F172A, 0xFF0B1020,
              0xFF1E3A5F),
      palette(0xFFA855F7, 0xFFC084FC, 0xFF100818, 0xFF1A0F24, 0xFF261533, 0xFF322044, 0xFFFAF5FF,
              0xFFC4B5FD, 0xFF8B7AB8, 0xFF3D2A52, 0x66A855F7, true, 0xFF1A0F24, 0xFF100818,
              0xFF2E1065),
      palette(0xFFE50914, 0xFFD97706, 0xFFF8FAFC, 0xFFFFFFFF, 0xFFF1F5F9, 0xFFFFFFFF, 0xFF0F172A,
              0xFF475569, 0xFF94A3B8, 0xFFE2E8F0, 0x66E50914, false, 0xFFFFF1F2, 0xFFF8FAFC,
              0xFFEFF6FF),
      palette(0xFF2563EB, 0xFF0EA5E9, 0xFFF0F9FF, 0xFFFFFFFF, 0xFFE0F2FE, 0xFFFFFFFF, 0xFF0C4A6E,
              0xFF0369A1, 0xFF64748B, 0xFFBAE6FD, 0x662563EB, false, 0xFFE0F2FE, 0xFFF0F9FF,
              0xFFDBEAFE),
      palette(0xFFE50914, 0xFFFF6B6B, 0xFF000000, 0xFF0A0A0A, 0xFF111111, 0xFF1A1A1A, 0xFFF5F5F5,
              0xFF9CA3AF, 0xFF6B7280, 0xFF222222, 0x88E50914, true, 0xFF000000, 0xFF0A0A0A,
              0xFF111111),
  };
  return all;
}

}  // namespace

const ThemePalette& ThemePalette::of(data::AppThemeId id) {
  // The id has to map to 0 to 5, so a new theme needs both its row and a larger array size.
  return palettes()[static_cast<std::size_t>(id)];
}

}  // namespace tarvio::ui
