/*
 * Finds the Flickable around a slot and writes its contentY to bring a lane into view. Both
 * reveals get their geometry from locate() and clamp the target to the list's range; going back to
 * the start needs only the list.
 */
#include "home/cosmic_strip_scroll.h"

#include <algorithm>
#include <cmath>

#include <QQuickItem>

#include "ui/focus/flickable_reveal.h"

namespace tarvio::home {

namespace {

constexpr double kStillWithin = 0.5;

struct SlotInList {
  QQuickItem* list = nullptr;
  double top = 0;  // the slot's top in content coordinates (the contentY that snaps it)
  double height = 0;
  ui::FlickableRange range;
};

// Fills `out` only when it returns true.
bool locate(QQuickItem* slot, SlotInList& out) {
  if (slot == nullptr || slot->window() == nullptr) return false;
  QQuickItem* list = ui::enclosingFlickable(slot);
  if (list == nullptr || list->height() <= 0) return false;
  auto* content = list->property("contentItem").value<QQuickItem*>();
  if (content == nullptr) return false;
  out.list = list;
  // Mapped to the content item, not the list, so the result does not depend on the current
  // contentY.
  out.top = slot->mapToItem(content, QPointF(0, 0)).y();
  out.height = slot->height();
  out.range = ui::verticalRange(list);
  return true;
}

void jumpIfMoved(QQuickItem* list, double target) {
  const double now = list->property("contentY").toReal();
  if (std::abs(target - now) > kStillWithin) list->setProperty("contentY", target);
}

}  // namespace

void CosmicStripScroll::revealSnapTop(QQuickItem* slot) {
  SlotInList at;
  if (!locate(slot, at)) return;
  at.list->setProperty("contentY", std::clamp(at.top, at.range.lowest, at.range.highest));
}

void CosmicStripScroll::revealFully(QQuickItem* slot) {
  SlotInList at;
  if (!locate(slot, at)) return;
  const double topAtTop = at.top;
  const double bottomAtBottom = at.top + at.height - at.list->height();
  // Slot top 300, height 200, viewport 400: contentY may be 100 to 300, so 50 becomes 100 and 200
  // stays. A slot taller than the viewport swaps the two bounds, and std::clamp needs them in
  // order.
  const double least = std::min(topAtTop, bottomAtBottom);
  const double most = std::max(topAtTop, bottomAtBottom);
  const double now = at.list->property("contentY").toReal();
  const double target = std::clamp(std::clamp(now, least, most), at.range.lowest, at.range.highest);
  jumpIfMoved(at.list, target);
}

void CosmicStripScroll::scrollListToZero(QQuickItem* slot) {
  if (slot == nullptr) return;
  QQuickItem* list = ui::enclosingFlickable(slot);
  if (list == nullptr) return;
  jumpIfMoved(list, ui::verticalRange(list).lowest);
}

}  // namespace tarvio::home
