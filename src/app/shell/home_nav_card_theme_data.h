#pragma once

#include <array>

#include <QColor>

#include "shell/home_nav_card_kind.h"

namespace tarvio::shell {

// The fixed look of a destination: its card gradient (top-left to bottom-right), its accent and
// the name of its icon (our own line drawings).
struct HomeNavCardThemeData {
  HomeNavCardKind kind;
  std::array<QColor, 3> gradient;
  QColor accent;
  const char* icon;

  static const HomeNavCardThemeData& forKind(HomeNavCardKind kind);
};

}  // namespace tarvio::shell
