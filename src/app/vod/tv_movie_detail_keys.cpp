#include "vod/tv_movie_detail_keys.h"

#include <algorithm>

namespace tarvio::vod {

TvMovieDetailKeys::Move TvMovieDetailKeys::arrow(Button from, bool down, Stack stack) {
  switch (from) {
    case Button::play:
      if (!down) return Move::scrollToTop;
      if (stack.trailer) return Move::focusTrailer;
      return stack.resume ? Move::focusResume : Move::scrollDown;
    case Button::trailer:
      if (!down) return Move::focusPlay;
      return stack.resume ? Move::focusResume : Move::scrollDown;
    case Button::resume:
      if (down) return Move::scrollDown;
      return stack.trailer ? Move::focusTrailer : Move::focusPlay;
  }
  return Move::ignored;
}

double TvMovieDetailKeys::scrollDownTarget(double offset, double screenHeight, double maxExtent) {
  return std::clamp(offset + kScrollDownScreens * screenHeight, 0.0, std::max(0.0, maxExtent));
}

double TvMovieDetailKeys::scrollIntoViewTarget(double itemY, double viewportHeight,
                                               double maxExtent) {
  return std::clamp(itemY - kScrollIntoViewAlignment * viewportHeight, 0.0,
                    std::max(0.0, maxExtent));
}

double TvMovieDetailKeys::rightColumnMinHeight(Stack stack) {
  return (stack.trailer ? 411.28 : 359.6) + (stack.resume ? 51.68 : 0.0);
}

}  // namespace tarvio::vod
