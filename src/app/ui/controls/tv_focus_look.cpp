/*
 * Picks ring numbers from the state alone, so equal arguments give equal looks.
 */
#include "ui/controls/tv_focus_look.h"

namespace tarvio::ui {

TvFocusLook TvFocusLook::of(bool shown, bool subtle, double subtleRadius,
                            data::FocusHighlight strength) {
  TvFocusLook look;
  // Set before the early return, so a hidden subtle ring still reports its own radius.
  look.cornerRadius = subtle ? subtleRadius : 12;
  if (!shown) return look;
  if (subtle) {
    look.borderWidth = 2;
    look.shadowAlpha = 0.35;
    look.shadowBlur = 6;
    return look;
  }
  switch (strength) {
    case data::FocusHighlight::normal:
      // In field order: border, corner, shadow alpha, blur, spread. Blur plus spread must stay
      // within TvFocusRingItem::kMargin.
      look = {3, 12, 0.55, 18, 2};
      break;
    case data::FocusHighlight::strong:
      look = {5, 12, 0.75, 26, 4};
      break;
    case data::FocusHighlight::extraStrong:
      look = {6, 12, 0.95, 32, 6};
      break;
  }
  return look;
}

}  // namespace tarvio::ui
