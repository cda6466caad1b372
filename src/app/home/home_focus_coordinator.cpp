/*
 * Moves focus between the home's lanes and scrolls the focused lane into view. Items register per
 * lane as focus nodes and, separately, as strip anchors; both maps hold weak pointers, so a
 * destroyed item counts as absent. The up, down and by-lane moves lead to focusLane, which
 * remembers the lane, focuses its node and leaves the scrolling to a later callback. Hooks can
 * take over a move before it happens. The functions taking an int lane convert it first and do
 * nothing for a value that is no lane.
 */
#include "home/home_focus_coordinator.h"

#include "home/cosmic_strip_scroll.h"
#include "ui/controls/tv_next_frame.h"
#include "ui/focus/flickable_reveal.h"

namespace tarvio::home {

namespace {

// The top channels lane aligns to 0 in both modes, so it is tested before the cosmic flag. The
// genre distinction counts only in classic mode.
double alignmentFor(HomeFocusLane lane, bool cosmic) {
  if (lane == HomeFocusLane::topChannels) return 0;
  if (cosmic) return HomeFocusCoordinator::kCosmicAlignment;
  return isGenreBrowseLane(lane) ? HomeFocusCoordinator::kClassicGenreAlignment
                                 : HomeFocusCoordinator::kClassicAlignment;
}

std::optional<HomeFocusLane> laneOf(int value) { return homeFocusLaneFromInt(value); }

using ItemsByLane = std::map<HomeFocusLane, QPointer<QQuickItem>>;

void setItem(ItemsByLane& items, HomeFocusLane lane, QQuickItem* item) {
  // A null item is ignored and does not clear the lane; a second item for the same lane replaces
  // the first.
  if (item != nullptr) items[lane] = item;
}

// Only the registered item (or a gone one) leaves: a lane rebuilt meanwhile keeps its new one.
void eraseItem(ItemsByLane& items, HomeFocusLane lane, const QQuickItem* item) {
  const auto found = items.find(lane);
  if (found != items.end() && (found->second == item || found->second.isNull())) {
    items.erase(found);
  }
}

}  // namespace

HomeFocusCoordinator::HomeFocusCoordinator(QObject* parent) : QObject(parent) {}

void HomeFocusCoordinator::setCosmicMode(bool cosmic) {
  if (m_cosmicMode == cosmic) return;
  m_cosmicMode = cosmic;
  emit cosmicModeChanged();
}

void HomeFocusCoordinator::registerNode(HomeFocusLane lane, QQuickItem* node) {
  setItem(m_nodes, lane, node);
}

void HomeFocusCoordinator::unregisterNode(HomeFocusLane lane, const QQuickItem* node) {
  eraseItem(m_nodes, lane, node);
}

void HomeFocusCoordinator::registerStripAnchor(HomeFocusLane lane, QQuickItem* slot) {
  setItem(m_stripAnchors, lane, slot);
}

void HomeFocusCoordinator::unregisterStripAnchor(HomeFocusLane lane, const QQuickItem* slot) {
  eraseItem(m_stripAnchors, lane, slot);
}

// Null means either that nothing was registered or that the item has since been destroyed, so
// hasLane is false in both cases.
QQuickItem* HomeFocusCoordinator::nodeOf(HomeFocusLane lane) const {
  const auto found = m_nodes.find(lane);
  return found == m_nodes.end() ? nullptr : found->second.data();
}

QQuickItem* HomeFocusCoordinator::stripAnchorOf(HomeFocusLane lane) const {
  const auto found = m_stripAnchors.find(lane);
  return found == m_stripAnchors.end() ? nullptr : found->second.data();
}

bool HomeFocusCoordinator::hasLane(HomeFocusLane lane) const { return nodeOf(lane) != nullptr; }

void HomeFocusCoordinator::rememberLane(HomeFocusLane lane) {
  // Focusing the same lane again neither signals nor calls the hook. The new lane is stored first,
  // so both see it as current.
  if (m_lastLane == lane) return;
  m_lastLane = lane;
  emit lastLaneChanged();
  if (m_hooks.onLaneFocused) m_hooks.onLaneFocused(lane);
}

void HomeFocusCoordinator::focusLane(HomeFocusLane lane) {
  // A hook returning true has handled the request: the lane is then neither remembered nor focused
  // here.
  if (m_hooks.onPrepareFocusLane && m_hooks.onPrepareFocusLane(lane)) return;
  // Copied before rememberLane overwrites it, because the strip reveal depends on which lane was
  // left.
  const std::optional<HomeFocusLane> fromLane = m_lastLane;
  rememberLane(lane);
  QQuickItem* node = nodeOf(lane);
  // The lane stays remembered even without a node, so focusLastOrFirst can return to it once one
  // registers.
  if (node == nullptr) return;
  node->forceActiveFocus(Qt::OtherFocusReason);
  const double alignment = alignmentFor(lane, m_cosmicMode);
  // The node may be destroyed before the callback runs; the guard then reads null and the reveal
  // is skipped.
  QPointer<QQuickItem> guard(node);
  ui::TvNextFrame::after(node, this, [this, lane, fromLane, guard, alignment] {
    const auto anchor = m_stripAnchors.find(lane);
    // A cosmic lane without a live anchor falls through to the flickable reveal, like a classic
    // one.
    if (m_cosmicMode && anchor != m_stripAnchors.end() && anchor->second) {
      revealStripForLane(lane, fromLane);
      return;
    }
    if (guard) ui::jumpFlickablesToReveal(guard, alignment);
  });
}

void HomeFocusCoordinator::revealStripForLane(HomeFocusLane lane,
                                              std::optional<HomeFocusLane> fromLane) {
  const auto anchor = m_stripAnchors.find(lane);
  if (anchor == m_stripAnchors.end() || !anchor->second) return;
  // Moving between two dock lanes leaves the strip where it is. With no previous lane, the first
  // focus does scroll.
  if (fromLane && isDockLane(*fromLane) && isDockLane(lane)) return;
  QQuickItem* slot = anchor->second;
  if (lane == HomeFocusLane::topChannels) {
    CosmicStripScroll::scrollListToZero(slot);
  } else if (lane == HomeFocusLane::lastActivity) {
    CosmicStripScroll::revealFully(slot);
  } else {
    CosmicStripScroll::revealSnapTop(slot);
  }
}

void HomeFocusCoordinator::focusFirstVisibleLane() {
  // The map is ordered by lane value, so the lowest lane with a live node wins. It is focused
  // directly: no hook runs, nothing is remembered and no reveal is scheduled here.
  for (const auto& [lane, node] : m_nodes) {
    if (node) {
      node->forceActiveFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

void HomeFocusCoordinator::focusLastOrFirst() {
  if (m_lastLane && hasLane(*m_lastLane)) return focusLane(*m_lastLane);
  if (hasLane(HomeFocusLane::topChannels)) return focusLane(HomeFocusLane::topChannels);
  if (hasLane(HomeFocusLane::lastActivity)) return focusLane(HomeFocusLane::lastActivity);
  focusFirstVisibleLane();
}

std::optional<HomeFocusLane> HomeFocusCoordinator::laneAbove(HomeFocusLane lane) const {
  // Lanes without a node are skipped: from lane 5 with only 2 and 0 registered, the answer is 2.
  // From lane 0 the loop never runs.
  for (int at = static_cast<int>(lane) - 1; at >= 0; --at) {
    const auto candidate = static_cast<HomeFocusLane>(at);
    if (hasLane(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<HomeFocusLane> HomeFocusCoordinator::laneBelow(HomeFocusLane lane) const {
  for (int at = static_cast<int>(lane) + 1; at < kHomeFocusLaneCount; ++at) {
    const auto candidate = static_cast<HomeFocusLane>(at);
    if (hasLane(candidate)) return candidate;
  }
  return std::nullopt;
}

void HomeFocusCoordinator::focusUpFrom(HomeFocusLane lane,
                                       const std::function<void()>& onTopReached) {
  if (const auto above = laneAbove(lane)) return focusLane(*above);
  if (onTopReached) onTopReached();
}

void HomeFocusCoordinator::focusDownFrom(HomeFocusLane lane) {
  if (const auto below = laneBelow(lane)) focusLane(*below);
}

// The hook goes first, then the requested lane if it has a node, then the nearest registered lane
// below. The result is true even when nothing lies below and focus stays put.
bool HomeFocusCoordinator::tryFocusDown(HomeFocusLane lane,
                                        std::optional<HomeFocusLane> requestedBelow) {
  if (m_hooks.onCosmicFocusDown && m_hooks.onCosmicFocusDown(lane, requestedBelow)) return true;
  if (requestedBelow && hasLane(*requestedBelow)) {
    focusLane(*requestedBelow);
  } else {
    focusDownFrom(lane);
  }
  return true;
}

void HomeFocusCoordinator::notifyCosmicDockRefocus(HomeFocusLane lane) {
  if (m_hooks.onCosmicDockRefocus) m_hooks.onCosmicDockRefocus(lane);
}

void HomeFocusCoordinator::registerLane(int lane, QQuickItem* node) {
  if (const auto at = laneOf(lane)) registerNode(*at, node);
}

void HomeFocusCoordinator::unregisterLane(int lane, QQuickItem* node) {
  if (const auto at = laneOf(lane)) unregisterNode(*at, node);
}

void HomeFocusCoordinator::registerAnchor(int lane, QQuickItem* slot) {
  if (const auto at = laneOf(lane)) registerStripAnchor(*at, slot);
}

void HomeFocusCoordinator::unregisterAnchor(int lane, QQuickItem* slot) {
  if (const auto at = laneOf(lane)) unregisterStripAnchor(*at, slot);
}

bool HomeFocusCoordinator::hasLaneValue(int lane) const {
  const auto at = laneOf(lane);
  return at && hasLane(*at);
}

void HomeFocusCoordinator::remember(int lane) {
  if (const auto at = laneOf(lane)) rememberLane(*at);
}

void HomeFocusCoordinator::focusLaneValue(int lane) {
  if (const auto at = laneOf(lane)) focusLane(*at);
}

void HomeFocusCoordinator::focusDownValue(int lane, int requestedBelow) {
  // A requestedBelow that is no lane becomes an empty request, which selects the nearest lane
  // below.
  if (const auto at = laneOf(lane)) tryFocusDown(*at, laneOf(requestedBelow));
}

bool HomeFocusCoordinator::focusUpValue(int lane) {
  const auto at = laneOf(lane);
  if (!at) return false;
  bool reachedTop = false;
  // The callback runs before focusUpFrom returns, so capturing the local by reference works. False
  // tells the caller that no lane lies above or the value was no lane.
  focusUpFrom(*at, [&reachedTop] { reachedTop = true; });
  return !reachedTop;
}

}  // namespace tarvio::home
