#pragma once

#include "ui/keys/tv_key.h"

namespace tarvio::ui {

// Moves within a vertical list without wrapping (the side rail).
class TvFocusBoundary {
 public:
  // ArrowDown: index + 1 unless at the end; ArrowUp: index - 1 unless at the start; any other
  // key, or an empty list, keeps the index.
  static int verticalMove(int count, int index, TvKey key);
};

}  // namespace tarvio::ui
