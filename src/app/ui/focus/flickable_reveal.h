#pragma once

class QQuickItem;

namespace tarvio::ui {

// Jumps (no animation) every Flickable that encloses `item` so the item shows at `alignment`
// along the Flickable's own axis: 0 puts its start at the viewport's start, 1 its end at the
// viewport's end, values between split the spare room. Each jump is clamped to the scroll range.
void jumpFlickablesToReveal(QQuickItem* item, double alignment);

// The nearest Flickable above `item` (not the item itself), or null.
QQuickItem* enclosingFlickable(const QQuickItem* item);

// The vertical scroll range of a Flickable: its lowest and highest contentY.
struct FlickableRange {
  double lowest = 0;
  double highest = 0;
};
FlickableRange verticalRange(const QQuickItem* flickable);
FlickableRange horizontalRange(const QQuickItem* flickable);

}  // namespace tarvio::ui
