#pragma once

#include <QColor>
#include <QPainter>
#include <QSizeF>

namespace tarvio::ui {

// The thin painted ring of poster grids and lists: a soft glow, then a sharp 2 px stroke, on a
// rectangle inset by 1.
class TvFocusRingPainter {
 public:
  TvFocusRingPainter(double radius, QColor color, QColor glowColor)
      : m_radius(radius), m_color(color), m_glowColor(glowColor) {}

  static TvFocusRingPainter list();
  static TvFocusRingPainter grid();
  // Amber under the cosmic shell, else list() and grid().
  static TvFocusRingPainter listFor(bool cosmicScaffold);
  static TvFocusRingPainter gridFor(bool cosmicScaffold);

  // Nothing for an empty size.
  void paint(QPainter& painter, const QSizeF& size) const;
  bool shouldRepaint(const TvFocusRingPainter& old) const;

  double radius() const { return m_radius; }
  QColor color() const { return m_color; }
  QColor glowColor() const { return m_glowColor; }

 private:
  double m_radius;
  QColor m_color;
  QColor m_glowColor;
};

}  // namespace tarvio::ui
