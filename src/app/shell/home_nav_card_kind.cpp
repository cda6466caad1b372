/*
 * Looks up a destination's accent in the theme table, with a fixed colour for null.
 */
#include "shell/home_nav_card_kind.h"

#include "shell/home_nav_card_theme_data.h"

namespace tarvio::shell {

QColor homeNavAccent(const HomeNavCardKind* kind) {
  if (!kind) return QColor(0xFF5EC8FFu);
  return HomeNavCardThemeData::forKind(*kind).accent;
}

}  // namespace tarvio::shell
