#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "vod/film_strip_geometry.h"

namespace tarvio::vod {

// The film strip of the episode placeholder, painted in C++ over its whole area (a QML Canvas
// as an item's root keeps its textures past the item under the software renderer). Repaints
// when the phase, the compact flag or the cosmic flag change; the accent and surface colours
// alone wait for the next of those. The still parts and one strip of frames are drawn once per
// size and look, so a moving strip costs three image blends a frame, not its shapes again.
class FilmStripPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY phaseChanged)
  Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY accentChanged)
  Q_PROPERTY(QColor surface READ surface WRITE setSurface NOTIFY surfaceChanged)
  Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY compactChanged)
  Q_PROPERTY(bool cosmic READ cosmic WRITE setCosmic NOTIFY cosmicChanged)

 public:
  explicit FilmStripPainter(QQuickItem* parent = nullptr);

  double phase() const { return m_inputs.phase; }
  void setPhase(double phase);
  QColor accent() const { return m_accent; }
  void setAccent(const QColor& accent);
  QColor surface() const { return m_surface; }
  void setSurface(const QColor& surface);
  bool compact() const { return m_inputs.compact; }
  void setCompact(bool compact);
  bool cosmic() const { return m_inputs.cosmic; }
  void setCosmic(bool cosmic);

  void paint(QPainter* painter) override;

 signals:
  void phaseChanged();
  void accentChanged();
  void surfaceChanged();
  void compactChanged();
  void cosmicChanged();

 private:
  void changeInputs(FilmStripGeometry::Inputs next);
  // Draws the layers again when the size, the look or the colours changed since the last time.
  void prepareLayers(QSizeF size, double devicePixelRatio);
  void paintFrames(QPainter& painter, const FilmStripGeometry& g) const;

  struct Look {
    QSize devicePixels;
    double devicePixelRatio = 0;
    bool compact = true;
    bool cosmic = false;
    QRgb accent = 0;
    QRgb surface = 0;
    bool operator==(const Look&) const = default;
  };
  Look m_look;
  QImage m_still;   // the backdrop, the glow and the band
  QImage m_frames;  // the frames at rest from one pitch left of the canvas, three pitches wider
  QImage m_edges;   // the band's shaded ends

  FilmStripGeometry::Inputs m_inputs;
  QColor m_accent;
  QColor m_surface;
};

}  // namespace tarvio::vod
