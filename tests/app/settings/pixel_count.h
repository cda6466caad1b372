#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace tarvio::settings::test {

// How many pixels of the rectangle (clipped to the image) match.
inline int count(const QImage& image, QRect rect, bool (*match)(QColor)) {
  int n = 0;
  const QRect r = rect.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) n += match(image.pixelColor(x, y)) ? 1 : 0;
  }
  return n;
}

}  // namespace tarvio::settings::test
