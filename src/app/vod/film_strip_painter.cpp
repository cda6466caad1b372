/*
 * Paints the strip from three cached images: a still background, the row of frames and the shaded
 * ends. The setters for phase, compact and cosmic go through changeInputs(), which schedules a
 * repaint, while the colour setters only store and signal. On each paint, prepareLayers() first
 * brings the images up to date, then paint() lays them over each other and shifts only the frames
 * by the phase.
 */
#include "vod/film_strip_painter.h"

#include <cmath>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tarvio::vod {
namespace {

QColor withAlpha(QColor colour, double alpha) {
  colour.setAlphaF(static_cast<float>(alpha));
  return colour;
}

// The cosmic backdrop's three tones, top left to bottom right.
constexpr QRgb kCosmicStart = 0xFF120818;
constexpr QRgb kCosmicMiddle = 0xFF1A0E24;
constexpr QRgb kCosmicEnd = 0xFF0A0610;
constexpr QRgb kPlainMiddle = 0xFF151515;

}  // namespace

FilmStripPainter::FilmStripPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void FilmStripPainter::setPhase(double phase) {
  if (phase == m_inputs.phase) return;
  auto next = m_inputs;
  next.phase = phase;
  // The new value is in place before the signal goes out, so a handler that reads phase() gets the
  // new one.
  changeInputs(next);
  emit phaseChanged();
}

void FilmStripPainter::setAccent(const QColor& accent) {
  if (accent == m_accent) return;
  m_accent = accent;
  emit accentChanged();
}

void FilmStripPainter::setSurface(const QColor& surface) {
  if (surface == m_surface) return;
  m_surface = surface;
  emit surfaceChanged();
}

void FilmStripPainter::setCompact(bool compact) {
  if (compact == m_inputs.compact) return;
  auto next = m_inputs;
  next.compact = compact;
  changeInputs(next);
  emit compactChanged();
}

void FilmStripPainter::setCosmic(bool cosmic) {
  if (cosmic == m_inputs.cosmic) return;
  auto next = m_inputs;
  next.cosmic = cosmic;
  changeInputs(next);
  emit cosmicChanged();
}

void FilmStripPainter::changeInputs(FilmStripGeometry::Inputs next) {
  // Has to be asked before the assignment, which overwrites the old values it compares with.
  const bool repaint = FilmStripGeometry::needsRepaint(m_inputs, next);
  m_inputs = next;
  if (repaint) update();
}

void FilmStripPainter::paintFrames(QPainter& painter, const FilmStripGeometry& g) const {
  const QColor frameFill = withAlpha(m_accent, 0.28);
  const QPen frameStroke(withAlpha(m_accent, 0.55), FilmStripGeometry::kFrameStroke);
  const QColor hole = withAlpha(Qt::black, 0.55);
  for (const auto& frame : g.frames) {
    // Set again for each frame, because the sprocket holes below switch the outline off and change
    // the brush.
    painter.setPen(frameStroke);
    painter.setBrush(frameFill);
    painter.drawRoundedRect(frame.rect, FilmStripGeometry::kFrameRadius,
                            FilmStripGeometry::kFrameRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hole);
    for (const QPointF& centre : frame.sprockets) {
      painter.drawEllipse(centre, g.sprocketRadius, g.sprocketRadius);
    }
  }
}

void FilmStripPainter::prepareLayers(QSizeF size, double devicePixelRatio) {
  // The key holds what the images depend on. The phase is left out, since it only moves the
  // finished frames and would otherwise force a redraw at each step. The colours are in it, so a
  // colour set earlier is picked up by the next paint, whatever caused that paint.
  const Look look{(size * devicePixelRatio).toSize(),
                  devicePixelRatio,
                  m_inputs.compact,
                  m_inputs.cosmic,
                  m_accent.rgba(),
                  m_surface.rgba()};
  // The null test makes sure the images are drawn on the first call, whatever the key says.
  if (look == m_look && !m_still.isNull()) return;
  m_look = look;
  const auto layer = [&](double width) {
    // The image is sized in device pixels but drawn on in logical ones: a width of 200 at ratio
    // 1.5 gives 300 pixels, and setting the ratio scales the painter to match. The fill is needed
    // because a new QImage starts with undefined pixels.
    QImage image((QSizeF(width, size.height()) * devicePixelRatio).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    return image;
  };
  // Phase 0 is enough here, as the band, the glow and the pitch do not depend on the phase.
  const auto g = FilmStripGeometry::compute(size, 0, m_inputs.compact);

  m_still = layer(size.width());
  {
    // The inner block ends the painter before the image is used any further.
    QPainter p(&m_still);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient backdrop(0, 0, size.width(), size.height());
    if (m_inputs.cosmic) {
      backdrop.setStops(
          {{0, QColor(kCosmicStart)}, {0.5, QColor(kCosmicMiddle)}, {1, QColor(kCosmicEnd)}});
    } else {
      backdrop.setStops({{0, m_surface}, {0.5, QColor(kPlainMiddle)}, {1, m_surface}});
    }
    p.fillRect(QRectF(QPointF(0, 0), size), backdrop);
    p.fillRect(g.glow, withAlpha(m_accent, 0.08));
    p.fillRect(g.band, withAlpha(Qt::black, 0.78));
  }

  // At phase 0 the first frame stands one pitch left of the canvas; the strip is drawn from
  // there over three pitches more than the canvas, so any offset up to a pitch stays covered.
  const auto wide = FilmStripGeometry::compute(QSizeF(size.width() + 3 * g.pitch, size.height()), 0,
                                               m_inputs.compact);
  m_frames = layer(size.width() + 3 * g.pitch);
  {
    QPainter p(&m_frames);
    p.setRenderHint(QPainter::Antialiasing);
    // The first frame lies at -pitch (-37 when compact), so this moves it to the image's left
    // edge. paint() takes the same pitch off again when it places the image.
    p.translate(g.pitch, 0);
    paintFrames(p, wide);
  }

  m_edges = layer(size.width());
  {
    QPainter p(&m_edges);
    QLinearGradient edges(g.band.left(), 0, g.band.right(), 0);
    const QColor shade = withAlpha(Qt::black, 0.55);
    // The shade fades out over the outer 12% at each end, 48 units on a band 400 wide.
    // Qt::transparent is black with no alpha, so the fade stays black all the way.
    edges.setStops({{0, shade}, {0.12, Qt::transparent}, {0.88, Qt::transparent}, {1, shade}});
    p.fillRect(g.band, edges);
  }
}

void FilmStripPainter::paint(QPainter* painter) {
  const QSizeF size(width(), height());
  if (size.isEmpty()) return;
  const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  prepareLayers(size, ratio);
  const auto g = FilmStripGeometry::compute(size, m_inputs.phase, m_inputs.compact);
  painter->drawImage(QPointF(0, 0), m_still);
  // Whole device pixels: a blend at a fraction would resample the strip every frame.
  const double x = std::round((-g.pitch - g.offset) * ratio) / ratio;
  painter->drawImage(QPointF(x, 0), m_frames);
  // Drawn last, so that the shade also darkens the frames at both ends.
  painter->drawImage(QPointF(0, 0), m_edges);
}

}  // namespace tarvio::vod
