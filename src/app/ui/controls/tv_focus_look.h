#pragma once

#include <QColor>

#include "data/options/focus_highlight.h"

namespace tarvio::ui {

// What a TvFocusable's ring draws: border, corner and one glow in the ring colour.
struct TvFocusLook {
  double borderWidth = 0;
  double cornerRadius = 12;
  double shadowAlpha = 0;  // 0: no shadow
  double shadowBlur = 0;
  double shadowSpread = 0;

  // The normal ring by strength, or the subtle one (strength does not apply); zero widths and
  // no shadow while not shown.
  static TvFocusLook of(bool shown, bool subtle, double subtleRadius,
                        data::FocusHighlight strength);
  bool operator==(const TvFocusLook&) const = default;
};

}  // namespace tarvio::ui
