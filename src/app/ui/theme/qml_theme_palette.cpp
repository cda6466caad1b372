/*
 * Makes the palette objects QML reads: one for each theme id, all built on the first call of of(),
 * and one for the cosmic shell. They last until exit, so C++ keeps their ownership.
 */
#include "ui/theme/qml_theme_palette.h"

#include <array>
#include <cstddef>
#include <memory>

#include <QJSEngine>

#include "ui/theme/cosmic_shell_look.h"

namespace tarvio::ui {

QmlThemePalette* QmlThemePalette::of(data::AppThemeId id) {
  static const auto all = [] {
    std::array<std::unique_ptr<QmlThemePalette>, std::size(data::kAppThemeIds)> made;
    for (data::AppThemeId each : data::kAppThemeIds) {
      // The enum value is the index here and in the lookup below, so ids must run from 0 without
      // gaps.
      auto& slot = made[static_cast<std::size_t>(each)];
      slot.reset(new QmlThemePalette(ThemePalette::of(each)));
      QJSEngine::setObjectOwnership(slot.get(), QJSEngine::CppOwnership);
    }
    return made;
  }();
  return all[static_cast<std::size_t>(id)].get();
}

QmlThemePalette* QmlThemePalette::cosmic() {
  static QmlThemePalette palette(CosmicShellLook::palette());
  QJSEngine::setObjectOwnership(&palette, QJSEngine::CppOwnership);
  return &palette;
}

}  // namespace tarvio::ui
