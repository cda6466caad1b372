#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRectF>

namespace tarvio::tools {

// The logo picture the splash shows: the gold ringed-planet mark over the "TARVIO" wordmark,
// `size` square on a transparent ground.
QImage drawBrandPicture(int size);

// The wordmark's letters as one filled outline (our own geometric capitals, no font), fitted to
// the height of `box` and centred in it.
QPainterPath wordmark(const QRectF& box);

}  // namespace tarvio::tools
