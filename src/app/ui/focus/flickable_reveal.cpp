/*
 * Climbs the parent chain from an item and sets the scroll position of each Flickable on the way,
 * nearest first. That order matters: an outer position is measured after the inner content has
 * moved. Flickables are handled through class and property names, so these strings must match Qt's
 * own.
 */
#include "ui/focus/flickable_reveal.h"

#include <algorithm>

#include <QQuickItem>

namespace tarvio::ui {

namespace {

// inherits() also matches ListView and GridView, which derive from Flickable.
bool isFlickable(const QQuickItem* item) { return item->inherits("QQuickFlickable"); }

bool scrollsVertically(const QQuickItem* flickable) {
  // Flickable.VerticalFlick is 2, HorizontalFlick 1, AutoFlickDirection 0 (vertical when the
  // content is taller than the view), AutoFlickIfNeeded 0xC.
  const int direction = flickable->property("flickableDirection").toInt();
  if (direction == 1) return false;
  if (direction == 2 || direction == 3) return true;
  // The remaining modes count as horizontal only when the content is wider than the view and not
  // taller.
  return flickable->property("contentHeight").toReal() > flickable->height() ||
         flickable->property("contentWidth").toReal() <= flickable->width();
}

FlickableRange rangeOf(const QQuickItem* flickable, bool vertical) {
  const char* origin = vertical ? "originY" : "originX";
  const char* extent = vertical ? "contentHeight" : "contentWidth";
  const char* before = vertical ? "topMargin" : "leftMargin";
  const char* after = vertical ? "bottomMargin" : "rightMargin";
  const double viewport = vertical ? flickable->height() : flickable->width();
  // Margins widen the range: origin 0, content 1000, margins of 20 and a viewport of 400 give -20
  // to 620.
  const double lowest = flickable->property(origin).toReal() - flickable->property(before).toReal();
  const double highest = flickable->property(origin).toReal() +
                         flickable->property(extent).toReal() +
                         flickable->property(after).toReal() - viewport;
  // Content shorter than the view would put highest below lowest, and std::clamp needs them in
  // order.
  return {lowest, std::max(lowest, highest)};
}

}  // namespace

QQuickItem* enclosingFlickable(const QQuickItem* item) {
  if (item == nullptr) return nullptr;
  // Starting at the parent lets the reveal loop pass a Flickable back in and get the next one out.
  for (QQuickItem* at = item->parentItem(); at != nullptr; at = at->parentItem()) {
    if (isFlickable(at)) return at;
  }
  return nullptr;
}

FlickableRange verticalRange(const QQuickItem* flickable) { return rangeOf(flickable, true); }

FlickableRange horizontalRange(const QQuickItem* flickable) { return rangeOf(flickable, false); }

void jumpFlickablesToReveal(QQuickItem* item, double alignment) {
  for (QQuickItem* flickable = enclosingFlickable(item); flickable != nullptr;
       flickable = enclosingFlickable(flickable)) {
    auto* content = flickable->property("contentItem").value<QQuickItem*>();
    if (content == nullptr) continue;
    const bool vertical = scrollsVertically(flickable);
    // Measured inside the content item, so the current scroll position does not affect the result.
    const QPointF at = item->mapToItem(content, QPointF(0, 0));
    const double start = vertical ? at.y() : at.x();
    const double size = vertical ? item->height() : item->width();
    const double viewport = vertical ? flickable->height() : flickable->width();
    const FlickableRange range = rangeOf(flickable, vertical);
    // Start 900, size 100, viewport 500 and alignment 0.5 give 900 - 0.5 * 400 = 700, which
    // centres the item unless the range clamps it.
    const double target =
        std::clamp(start - alignment * (viewport - size), range.lowest, range.highest);
    flickable->setProperty(vertical ? "contentY" : "contentX", target);
  }
}

}  // namespace tarvio::ui
