#pragma once

#include <QColor>
#include <QSizeF>

#include "shell/home_nav_card_kind.h"

class QPainter;

namespace tarvio::home {

// The line art of a home card in its accent, in the card's right half, under a dark vertical
// gradient over the whole card (5 % black at the top, 35 % at the bottom).
class HomeNavCardArtPainter {
 public:
  static constexpr double kShadeTop = 0.05;
  static constexpr double kShadeBottom = 0.35;

  static void paint(QPainter& painter, const QSizeF& size, shell::HomeNavCardKind kind,
                    const QColor& accent);
};

}  // namespace tarvio::home
