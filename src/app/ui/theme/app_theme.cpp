/*
 * Keeps the program's active theme id and answers colour questions from that id's palette. build()
 * is what changes the id; the getters read it, and the light, dark and shown choices depend on
 * their arguments alone. Since buildRootThemes() builds twice, its order decides which id stays
 * active.
 */
#include "ui/theme/app_theme.h"

#include <utility>

namespace tarvio::ui {
namespace {

using data::AppThemeId;

AppThemeId& active() {
  static AppThemeId id = AppThemeId::darkPremium;
  return id;
}

std::function<void()>& buildListener() {
  static std::function<void()> listener;
  return listener;
}

}  // namespace

AppThemeData AppTheme::build(AppThemeId id) {
  active() = id;
  // Runs after the id is stored but before the theme data is made, so activeId() already gives the
  // new id inside the listener.
  if (buildListener()) buildListener()();
  return AppThemeData::from(ThemePalette::of(id));
}

void AppTheme::setBuildListener(std::function<void()> listener) {
  buildListener() = std::move(listener);
}

AppThemeId AppTheme::activeId() { return active(); }

const ThemePalette& AppTheme::palette() { return ThemePalette::of(active()); }

QLinearGradient AppTheme::heroGradient() {
  QLinearGradient gradient(0, 0, 1, 1);
  // In this mode the points 0,0 and 1,1 are the corners of whatever shape is painted.
  gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
  const auto& colours = palette().heroColors;
  gradient.setColorAt(0, colours[0]);
  gradient.setColorAt(0.5, colours[1]);
  gradient.setColorAt(1, colours[2]);
  return gradient;
}

AppThemeId AppTheme::lightThemeFor(AppThemeId chosen) {
  return ThemePalette::of(chosen).dark ? AppThemeId::lightPremium : chosen;
}

AppThemeId AppTheme::darkThemeFor(AppThemeId chosen) {
  return ThemePalette::of(chosen).dark ? chosen : AppThemeId::darkPremium;
}

AppThemeId AppTheme::shownThemeFor(AppThemeId chosen, data::AppThemeMode mode, bool platformDark) {
  // The mode outranks the choice: a dark id in system mode on a light platform gives lightPremium.
  const bool dark =
      mode == data::AppThemeMode::dark || (mode == data::AppThemeMode::system && platformDark);
  return dark ? darkThemeFor(chosen) : lightThemeFor(chosen);
}

AppThemeId AppTheme::buildRootThemes(AppThemeId chosen, data::AppThemeMode mode,
                                     bool platformDark) {
  // Swapping the two builds would leave the light id active. The dark one stays active even when
  // the returned id is light, and the listener is called twice.
  build(lightThemeFor(chosen));
  build(darkThemeFor(chosen));
  return shownThemeFor(chosen, mode, platformDark);
}

}  // namespace tarvio::ui
