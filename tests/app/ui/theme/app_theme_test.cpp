/*
 * Checks the native side of theming: parsing stored appearance choices, the fixed palettes, and
 * the theme data derived from a palette. AppTheme keeps one active theme for the process; build
 * and buildRootThemes set it, and the static getters and heroGradient read it. The tests therefore
 * call a build function before reading a getter, and finish by making darkPremium active again.
 * Palettes are compared by address where identity matters and by colour value elsewhere.
 */
#include "ui/theme/app_theme.h"

#include <gtest/gtest.h>

#include "data/options/focus_highlight.h"
#include "data/options/overlay_timeout.h"

namespace tarvio::ui {
namespace {

using data::AppThemeId;
using data::AppThemeMode;

TEST(AppTheme, StoredAppearanceChoices) {
  // Unlike the language codes, these match by exact case: "AMOLED" is unknown and gives
  // darkPremium, the same result as an empty or absent value.
  const std::pair<std::optional<std::string_view>, AppThemeId> themes[] = {
      {"amoled", AppThemeId::amoledBlack},     {"AMOLED", AppThemeId::darkPremium},
      {"", AppThemeId::darkPremium},           {"dark_premium", AppThemeId::darkPremium},
      {std::nullopt, AppThemeId::darkPremium}, {"light_blue", AppThemeId::lightBlue},
      {"dark_purple", AppThemeId::darkPurple},
  };
  for (const auto& [stored, expected] : themes) {
    EXPECT_EQ(data::fromStored<AppThemeId>(stored), expected) << stored.value_or("<null>");
  }
  EXPECT_EQ(data::fromStored<data::FocusHighlight>("extra_strong"),
            data::FocusHighlight::extraStrong);
  // Each option has its own fallback: "Strong" gives normal, "7" gives sec3, and "Light" gives the
  // dark mode because of its capital.
  EXPECT_EQ(data::fromStored<data::FocusHighlight>("Strong"), data::FocusHighlight::normal);
  EXPECT_EQ(data::fromStored<data::OverlayTimeout>("7"), data::OverlayTimeout::sec3);
  EXPECT_EQ(data::fromStored<AppThemeMode>("system"), AppThemeMode::system);
  EXPECT_EQ(data::fromStored<AppThemeMode>("Light"), AppThemeMode::dark);
}

TEST(AppTheme, PalettesKeepTheirOwnColours) {
  struct Case {
    AppThemeId id;
    QRgb primary;
    QRgb background;
    QRgb glow;
    bool dark;
  };
  // The glow is mostly the primary at alpha 0x66, which is 40 %. Two rows break the pattern:
  // darkPremium glows blue beside a red primary, and amoledBlack uses 0x88.
  const Case cases[] = {
      {AppThemeId::darkPremium, 0xFFE50914, 0xFF0B1426, 0x662B7FFF, true},
      {AppThemeId::darkBlue, 0xFF3B82F6, 0xFF0B1020, 0x663B82F6, true},
      {AppThemeId::darkPurple, 0xFFA855F7, 0xFF100818, 0x66A855F7, true},
      {AppThemeId::lightPremium, 0xFFE50914, 0xFFF8FAFC, 0x66E50914, false},
      {AppThemeId::lightBlue, 0xFF2563EB, 0xFFF0F9FF, 0x662563EB, false},
      {AppThemeId::amoledBlack, 0xFFE50914, 0xFF000000, 0x88E50914, true},
  };
  for (const Case& c : cases) {
    const ThemePalette& p = ThemePalette::of(c.id);
    EXPECT_EQ(p.primaryRed.rgba(), c.primary);
    // The field holds the background of light palettes too, despite its name: lightPremium has
    // 0xFFF8FAFC here.
    EXPECT_EQ(p.backgroundDark.rgba(), c.background);
    EXPECT_EQ(p.glow.rgba(), c.glow);
    EXPECT_EQ(p.dark, c.dark);
  }
  EXPECT_EQ(ThemePalette::of(AppThemeId::lightBlue).textSecondary.rgba(), 0xFF0369A1u);
  EXPECT_EQ(ThemePalette::of(AppThemeId::darkPurple).divider.rgba(), 0xFF3D2A52u);
}

TEST(AppTheme, RootThemesAndTheStaticGetters) {
  struct Case {
    AppThemeId chosen;
    AppThemeMode mode;
    bool platformDark;
    AppThemeId shown;
    AppThemeId staticGetters;
  };
  // The shown theme and the one behind the static getters can differ. A dark choice in light mode
  // shows lightPremium while the getters keep the choice; a light choice leaves the getters on
  // darkPremium. The platform's setting decides in system mode, as the two amoledBlack rows show:
  // one stays amoled, the other turns lightPremium.
  const Case cases[] = {
      {AppThemeId::lightBlue, AppThemeMode::light, false, AppThemeId::lightBlue,
       AppThemeId::darkPremium},
      {AppThemeId::darkPurple, AppThemeMode::light, false, AppThemeId::lightPremium,
       AppThemeId::darkPurple},
      {AppThemeId::darkPurple, AppThemeMode::dark, false, AppThemeId::darkPurple,
       AppThemeId::darkPurple},
      {AppThemeId::lightPremium, AppThemeMode::dark, false, AppThemeId::darkPremium,
       AppThemeId::darkPremium},
      {AppThemeId::amoledBlack, AppThemeMode::system, true, AppThemeId::amoledBlack,
       AppThemeId::amoledBlack},
      {AppThemeId::amoledBlack, AppThemeMode::system, false, AppThemeId::lightPremium,
       AppThemeId::amoledBlack},
  };
  for (const Case& c : cases) {
    // Must come before the two checks below, which read the active theme this call sets.
    EXPECT_EQ(AppTheme::buildRootThemes(c.chosen, c.mode, c.platformDark), c.shown);
    EXPECT_EQ(AppTheme::activeId(), c.staticGetters);
    EXPECT_EQ(AppTheme::backgroundDark(), ThemePalette::of(c.staticGetters).backgroundDark);
  }
  AppTheme::build(AppThemeId::darkPremium);
}

TEST(AppTheme, HeroGradientRunsCornerToCornerThroughTheHeroColours) {
  AppTheme::build(AppThemeId::amoledBlack);
  const QLinearGradient gradient = AppTheme::heroGradient();
  // In this mode the coordinates are fractions of the painted shape, so (0, 0) to (1, 1) runs from
  // its top left to its bottom right at any size.
  EXPECT_EQ(gradient.coordinateMode(), QGradient::ObjectBoundingMode);
  EXPECT_EQ(gradient.start(), QPointF(0, 0));
  EXPECT_EQ(gradient.finalStop(), QPointF(1, 1));
  const QGradientStops stops = gradient.stops();
  // An assertion, because the stops are indexed next.
  ASSERT_EQ(stops.size(), 3);
  EXPECT_EQ(stops[0].second.rgba(), 0xFF000000u);
  EXPECT_EQ(stops[1].second.rgba(), 0xFF0A0A0Au);
  EXPECT_EQ(stops[2].second.rgba(), 0xFF111111u);
  AppTheme::build(AppThemeId::darkPremium);
}

TEST(AppTheme, BuiltThemeTakesEveryColourFromItsPalette) {
  const AppThemeData light = AppTheme::build(AppThemeId::lightBlue);
  const ThemePalette& p = ThemePalette::of(AppThemeId::lightBlue);
  // A direct build makes even a light theme active, whereas buildRootThemes puts darkPremium
  // behind the getters for the same choice.
  EXPECT_EQ(AppTheme::activeId(), AppThemeId::lightBlue);
  EXPECT_FALSE(light.dark);
  EXPECT_FALSE(light.lightSystemBarIcons);
  EXPECT_EQ(light.scaffoldBackground, p.backgroundDark);
  EXPECT_EQ(light.focusColor, p.glow);
  EXPECT_EQ(light.hoverColor.rgb(), p.primaryRed.rgb());
  // The tolerance exceeds one 8-bit alpha step (1/255, about 0.0039), so rounding passes: 0.08 *
  // 255 is 20.4, and 20/255 is about 0.078.
  EXPECT_NEAR(light.hoverColor.alphaF(), 0.08, 0.005);
  EXPECT_NEAR(light.splashColor.alphaF(), 0.12, 0.005);
  EXPECT_NEAR(light.railIndicator.alphaF(), 0.2, 0.005);
  EXPECT_NEAR(light.sliderOverlay.alphaF(), 0.15, 0.005);
  EXPECT_EQ(light.onPrimary, QColor(Qt::white));
  EXPECT_EQ(light.onSurface, p.textPrimary);
  EXPECT_EQ(light.surface, p.surfaceDark);
  EXPECT_EQ(light.surfaceContainerHighest, p.surfaceCard);
  EXPECT_EQ(light.onSurfaceVariant, p.textSecondary);
  EXPECT_EQ(light.cardRadius, 16);
  EXPECT_EQ(light.inputFocusedBorder, p.primaryRed);
  EXPECT_EQ(light.inputHint, p.textMuted);
  EXPECT_EQ(light.headlineLarge.weight, 700);
  EXPECT_EQ(light.headlineLarge.letterSpacing, -0.5);
  EXPECT_EQ(light.bodyMedium.color, p.textSecondary);
  EXPECT_EQ(light.bodySmall.pixelSize, 12);
  EXPECT_EQ(light.bodySmall.color, p.textMuted);
  EXPECT_EQ(&light.paletteExtension.palette(), &p);

  // This replaces the active theme, but the data returned by the first build must keep pointing at
  // its own palette.
  const AppThemeData dark = AppTheme::build(AppThemeId::darkPremium);
  EXPECT_TRUE(dark.lightSystemBarIcons);
  // Palettes are never blended: halfway through a change the old one stays.
  const AppPaletteExtension blended = light.paletteExtension.lerp(&dark.paletteExtension, 0.5);
  EXPECT_EQ(&blended.palette(), &p);
  // With no theme to move towards, the extension keeps its palette even at the end of the change.
  EXPECT_EQ(&light.paletteExtension.lerp(nullptr, 1.0).palette(), &p);
}

}  // namespace
}  // namespace tarvio::ui
