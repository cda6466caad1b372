/*
 * Works out where an arrow key leads from a button of the movie page, and the scroll offsets and
 * column height that go with the stack. It only computes: the caller passes in the visible buttons
 * and measurements, then carries out the returned move or offset.
 */
#include "vod/tv_movie_detail_keys.h"

#include <algorithm>

namespace tarvio::vod {

TvMovieDetailKeys::Move TvMovieDetailKeys::arrow(Button from, bool down, Stack stack) {
  // The stops in order; Down goes to the next one shown (past the last the page scrolls), Up to
  // the one before (above "Redă" the page scrolls to its top).
  const auto shown = [&](Button button) {
    switch (button) {
      case Button::play:
        return true;
      case Button::trailer:
        return stack.trailer;
      case Button::resume:
        return stack.resume;
      case Button::offline:
        return stack.offline;
    }
    return false;
  };
  const auto focus = [](Button button) {
    switch (button) {
      case Button::play:
        return Move::focusPlay;
      case Button::trailer:
        return Move::focusTrailer;
      case Button::resume:
        return Move::focusResume;
      case Button::offline:
        return Move::focusOffline;
    }
    return Move::ignored;
  };
  constexpr Button kOrder[] = {Button::play, Button::trailer, Button::resume, Button::offline};
  constexpr int kStops = 4;
  int at = 0;
  while (at < kStops && kOrder[at] != from) ++at;
  // `from` is looked up by its place in the order, not by whether it is shown, so a hidden button
  // can still be left.
  if (at == kStops) return Move::ignored;
  // Hidden stops are stepped over: Down from `play` without a trailer but with resume tries 1,
  // then focuses 2. Up from `play` starts at -1, so the loop never runs and the page scrolls.
  for (int next = down ? at + 1 : at - 1; next >= 0 && next < kStops; next += down ? 1 : -1) {
    if (shown(kOrder[next])) return focus(kOrder[next]);
  }
  return down ? Move::scrollDown : Move::scrollToTop;
}

double TvMovieDetailKeys::scrollDownTarget(double offset, double screenHeight, double maxExtent) {
  // From offset 100 on a 1000-high screen the target is 480, or 300 if the extent ends there. The
  // inner max keeps the upper bound from falling below 0, which `std::clamp` requires.
  return std::clamp(offset + kScrollDownScreens * screenHeight, 0.0, std::max(0.0, maxExtent));
}

double TvMovieDetailKeys::scrollIntoViewTarget(double itemY, double viewportHeight,
                                               double maxExtent) {
  // An item at 500 in a 1000-high viewport gives 320; one at 100 would give -80 and stops at 0.
  return std::clamp(itemY - kScrollIntoViewAlignment * viewportHeight, 0.0,
                    std::max(0.0, maxExtent));
}

double TvMovieDetailKeys::rightColumnMinHeight(Stack stack) {
  // The trailer and resume buttons each add 51.68, so both together give 462.96. The offline
  // control is not counted.
  return (stack.trailer ? 411.28 : 359.6) + (stack.resume ? 51.68 : 0.0);
}

}  // namespace tarvio::vod
