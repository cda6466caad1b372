#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tarvio::ui {

class TvFocusRingPainter;

// The thin ring over a poster while the caller says it is focused: grid or list radius, amber
// under the cosmic shell, or the caller's colour. It takes no focus and lets clicks through;
// the poster beneath is a layer of its own, so the ring repaints alone.
class TvPosterFocusFrame : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY ringChanged)
  Q_PROPERTY(bool grid READ grid WRITE setGrid NOTIFY ringChanged)
  // Unset (invalid): the standard ring of the grid or list.
  Q_PROPERTY(QColor ringColor READ ringColor WRITE setRingColor NOTIFY ringChanged)
  Q_PROPERTY(QColor glowColor READ glowColor WRITE setGlowColor NOTIFY ringChanged)
  Q_PROPERTY(QColor paintedColor READ paintedColor NOTIFY ringChanged)
  Q_PROPERTY(qreal paintedRadius READ paintedRadius NOTIFY ringChanged)

 public:
  explicit TvPosterFocusFrame(QQuickItem* parent = nullptr);

  bool focused() const { return m_focused; }
  void setFocused(bool focused);
  bool grid() const { return m_grid; }
  void setGrid(bool grid);
  QColor ringColor() const { return m_ringColor; }
  void setRingColor(const QColor& colour);
  QColor glowColor() const { return m_glowColor; }
  void setGlowColor(const QColor& colour);
  QColor paintedColor() const;
  qreal paintedRadius() const;

  void paint(QPainter* painter) override;

 protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 signals:
  void ringChanged();

 private:
  TvFocusRingPainter ring() const;
  void changed();
  // The cosmic look is read here, on the item's thread: paint() may run on the render thread.
  void followScope();

  bool m_focused = false;
  bool m_grid = true;
  QColor m_ringColor;
  QColor m_glowColor;
  bool m_cosmic = false;
  bool m_followsScope = false;
};

}  // namespace tarvio::ui
