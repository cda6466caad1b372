/*
 * Answers a blend request with a copy sharing the same palette.
 */
#include "ui/theme/app_palette_extension.h"

namespace tarvio::ui {

AppPaletteExtension AppPaletteExtension::lerp(const AppPaletteExtension*, double) const {
  return AppPaletteExtension(*m_palette);
}

}  // namespace tarvio::ui
