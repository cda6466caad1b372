#pragma once

#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QSizeF>

class QPainter;

namespace tarvio::radio {

// Anti-aliased strokes of graphs y(x), x rising, drawn into an image of their own and put on the
// painter once. The raster engine hands every scanline of an anti-aliased wide stroke to its
// thread pool, which costs milliseconds for one full-width line on a busy machine; here each pixel
// column gets its exact vertical coverage in a plain loop.
class GraphStrokeLayer {
 public:
  // The layer has the painter's resolution (its device scale), over (0, 0, size).
  GraphStrokeLayer(QPainter& painter, QSizeF size);
  GraphStrokeLayer(const GraphStrokeLayer&) = delete;
  GraphStrokeLayer& operator=(const GraphStrokeLayer&) = delete;
  // Draws what was stroked, if not done yet.
  ~GraphStrokeLayer();

  // A stroke of the given width (measured across the line) along the points, blended over what
  // the layer holds. Points out of x order end the stroke there; nothing outside the first and
  // last point's x is drawn (the ends are flat).
  void stroke(const QPolygonF& points, const QColor& colour, double width);
  // Puts the layer on the painter; later strokes are ignored.
  void finish();

  const QImage& image() const { return m_image; }

 private:
  QPainter& m_painter;
  QSizeF m_size;
  double m_scale = 1;
  QImage m_image;
  bool m_finished = false;
  bool m_empty = true;
};

}  // namespace tarvio::radio
