#pragma once

#include <optional>

namespace tarvio::vod {

// The wide movie page's button stack on a remote: where Up and Down go from each button, the
// page scrolls at the stack's ends, and the right column's least height for the buttons shown.
// The save-offline control under the stack is its last stop while it shows a control (its own
// arrows move inside it; what leaves its top or bottom arrives here as from `offline`).
class TvMovieDetailKeys {
 public:
  enum class Button { play, trailer, resume, offline };
  enum class Move {
    ignored,
    focusPlay,
    focusTrailer,
    focusResume,
    focusOffline,
    scrollDown,
    scrollToTop
  };

  struct Stack {
    bool trailer = false;
    bool resume = false;
    bool offline = false;
  };

  static constexpr int kScrollDownMs = 280;
  static constexpr int kScrollUpMs = 320;
  static constexpr int kScrollIntoViewMs = 200;
  static constexpr double kScrollDownScreens = 0.38;
  static constexpr double kScrollIntoViewAlignment = 0.18;

  // Up or Down on a button (any other key: ignored; repeats and releases never reach here).
  static Move arrow(Button from, bool down, Stack stack);
  // The offset a Down at the stack's end eases to: 0.38 screens further, within the extent.
  static double scrollDownTarget(double offset, double screenHeight, double maxExtent);
  // The offset that shows an item at 0.18 of the viewport's height, within the extent.
  static double scrollIntoViewTarget(double itemY, double viewportHeight, double maxExtent);
  static double rightColumnMinHeight(Stack stack);
};

}  // namespace tarvio::vod
