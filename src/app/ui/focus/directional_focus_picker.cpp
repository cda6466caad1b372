/*
 * Scores the candidate rectangles against the focused one in a single pass and returns the index
 * of the lowest score. The score is a tuple compared left to right: outside the beam, gap along
 * the key's direction, gap across it. Reading order settles exact ties, and also makes the choice
 * when nothing is focused.
 */
#include "ui/focus/directional_focus_picker.h"

#include <algorithm>
#include <tuple>

namespace tarvio::ui {
namespace {

// Edges that touch count as beyond; sub-pixel overlaps from rounding too.
constexpr double kSlack = 0.5;

// Earlier in reading order: the higher row, then the side the text starts on.
bool readsBefore(const QRectF& a, const QRectF& b, bool rightToLeft) {
  // Tops are compared exactly, so a row even slightly higher comes first whatever its side.
  if (a.top() != b.top()) return a.top() < b.top();
  return rightToLeft ? a.right() > b.right() : a.left() < b.left();
}

// Distance between two ranges on one axis, 0 when they touch or overlap: 0 to 10 and 25 to 30 give
// 15.
double gapBetween(double startA, double endA, double startB, double endB) {
  if (endA <= startB) return startB - endA;
  if (endB <= startA) return startA - endB;
  return 0;
}

}  // namespace

std::optional<int> DirectionalFocusPicker::first(const std::vector<QRectF>& candidates,
                                                 bool rightToLeft) {
  std::optional<int> best;
  for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
    if (!best || readsBefore(candidates[i], candidates[*best], rightToLeft)) best = i;
  }
  return best;
}

std::optional<int> DirectionalFocusPicker::pick(const std::optional<QRectF>& current, TvKey key,
                                                const std::vector<QRectF>& candidates,
                                                bool rightToLeft) {
  const bool horizontal = key == TvKey::arrowLeft || key == TvKey::arrowRight;
  if (!horizontal && key != TvKey::arrowUp && key != TvKey::arrowDown) return std::nullopt;
  if (!current) return first(candidates, rightToLeft);
  const QRectF& from = *current;

  std::optional<int> best;
  std::tuple<bool, double, double> bestKey;
  for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
    const QRectF& to = candidates[i];
    double along = 0;
    switch (key) {
      case TvKey::arrowRight:
        along = to.left() - from.right();
        break;
      case TvKey::arrowLeft:
        along = from.left() - to.right();
        break;
      case TvKey::arrowDown:
        along = to.top() - from.bottom();
        break;
      default:
        along = from.top() - to.bottom();
        break;
    }
    // With the current right edge at 100, a candidate starting at 99.6 stays and one at 99 is
    // dropped. The focused item, if listed, normally drops out too: its gap is minus its own size.
    if (along < -kSlack) continue;
    const double across = horizontal ? gapBetween(from.top(), from.bottom(), to.top(), to.bottom())
                                     : gapBetween(from.left(), from.right(), to.left(), to.right());
    // Strict comparisons: a candidate that only touches the beam's edge is outside it, although
    // its gap across is 0.
    const bool inBeam = horizontal ? (to.top() < from.bottom() && to.bottom() > from.top())
                                   : (to.left() < from.right() && to.right() > from.left());
    // False sorts before true, so a candidate 300 away in the beam beats one 10 away outside it. A
    // slight overlap counts as gap 0.
    const std::tuple<bool, double, double> candidateKey{!inBeam, std::max(along, 0.0), across};
    if (!best || candidateKey < bestKey ||
        (candidateKey == bestKey && readsBefore(to, candidates[*best], rightToLeft))) {
      best = i;
      bestKey = candidateKey;
    }
  }
  return best;
}

}  // namespace tarvio::ui
