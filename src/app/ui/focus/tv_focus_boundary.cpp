/*
 * Steps a list index by one and stops at both ends.
 */
#include "ui/focus/tv_focus_boundary.h"

namespace tarvio::ui {

int TvFocusBoundary::verticalMove(int count, int index, TvKey key) {
  if (count < 1) return index;
  // An index past the end stays as it is.
  if (key == TvKey::arrowDown) return index >= count - 1 ? index : index + 1;
  if (key == TvKey::arrowUp) return index <= 0 ? index : index - 1;
  return index;
}

}  // namespace tarvio::ui
