#pragma once

#include <QColor>
#include <QQuickPaintedItem>

#include "ui/controls/tv_focus_look.h"

namespace tarvio::ui {

// The painted ring and glow of one TvFocusable, laid over it with room for the glow. Painted,
// not a shader effect: the software scene graph of the offscreen tests draws no shader effect.
class TvFocusRingItem : public QQuickPaintedItem {
  Q_OBJECT
  Q_PROPERTY(qreal amount READ amount WRITE setAmount)

 public:
  // Room around the wrapper for the widest glow (blur 32 + spread 6).
  static constexpr double kMargin = 40;

  explicit TvFocusRingItem(QQuickItem* parent);

  // The look to draw at full strength; `amount` (0 to 1) fades it in and out (its opacity).
  void setLook(const TvFocusLook& look, const QColor& colour);
  qreal amount() const { return m_amount; }
  void setAmount(qreal amount);
  void paint(QPainter* painter) override;

 private:
  TvFocusLook m_look;
  QColor m_colour;
  qreal m_amount = 0;
};

}  // namespace tarvio::ui
