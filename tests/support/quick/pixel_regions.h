#pragma once

#include <functional>

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QRect>

namespace tarvio::test {

// Where an item lies in its window's pixels.
inline QRect sceneRect(const QQuickItem* item) {
  return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

// A part of a screen a pixel test expects: at least `atLeast` pixels of `rect` match.
struct PixelRegion {
  const char* what;
  QRect rect;
  std::function<bool(QColor)> match;
  int atLeast;
};

// The pixels of the region (clipped to the image) that match.
inline int countMatching(const QImage& image, const PixelRegion& region) {
  int n = 0;
  const QRect r = region.rect.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (region.match(image.pixelColor(x, y))) ++n;
    }
  }
  return n;
}

}  // namespace tarvio::test
