/*
 * Paints a focus ring in the grid or the list shape, with colours from the caller or from the
 * surrounding palette scope. The setters and followScope() report a real change through
 * ringChanged(), which the constructor connects to a repaint. No painter is stored: ring() builds
 * one from the current fields whenever it is needed.
 */
#include "ui/controls/tv_poster_focus_frame.h"

#include <QPainter>
#include <QQmlEngine>

#include "ui/focus/tv_focus_ring_painter.h"
#include "ui/theme/app_palette_scope.h"

namespace tarvio::ui {

namespace {
constexpr double kGridRadius = 6;
constexpr double kListRadius = 10;
constexpr double kGlowAlpha = 0.45;
}  // namespace

TvPosterFocusFrame::TvPosterFocusFrame(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAcceptedMouseButtons(Qt::NoButton);
  setAntialiasing(true);
  connect(this, &TvPosterFocusFrame::ringChanged, this, [this] { update(); });
}

void TvPosterFocusFrame::changed() { emit ringChanged(); }

void TvPosterFocusFrame::setFocused(bool focused) {
  if (focused == m_focused) return;
  m_focused = focused;
  changed();
}

void TvPosterFocusFrame::setGrid(bool grid) {
  if (grid == m_grid) return;
  m_grid = grid;
  changed();
}

void TvPosterFocusFrame::setRingColor(const QColor& colour) {
  if (colour == m_ringColor) return;
  m_ringColor = colour;
  changed();
}

void TvPosterFocusFrame::setGlowColor(const QColor& colour) {
  if (colour == m_glowColor) return;
  m_glowColor = colour;
  changed();
}

// Without a valid ring colour the scope decides through m_cosmic and the glow colour is not used.
TvFocusRingPainter TvPosterFocusFrame::ring() const {
  if (!m_ringColor.isValid()) {
    return m_grid ? TvFocusRingPainter::gridFor(m_cosmic) : TvFocusRingPainter::listFor(m_cosmic);
  }
  QColor glow = m_glowColor;
  if (!glow.isValid()) {
    glow = m_ringColor;
    // Replaces the alpha instead of scaling it, so a half-transparent ring colour still gets a
    // glow of 0.45.
    glow.setAlphaF(kGlowAlpha);
  }
  return TvFocusRingPainter(m_grid ? kGridRadius : kListRadius, m_ringColor, glow);
}

void TvPosterFocusFrame::componentComplete() {
  QQuickPaintedItem::componentComplete();
  followScope();
}

void TvPosterFocusFrame::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickPaintedItem::itemChange(change, value);
  // Another parent may lie in a different scope.
  if (change == ItemParentHasChanged && isComponentComplete()) followScope();
}

// Both the first read and the handler of later palette changes.
void TvPosterFocusFrame::followScope() {
  auto* scope =
      qobject_cast<AppPaletteScope*>(qmlAttachedPropertiesObject<AppPaletteScope>(this, true));
  // The attached object belongs to this item and outlasts a change of parent, so one connection is
  // enough; a second would run this twice for each change.
  if (!m_followsScope) {
    m_followsScope = true;
    connect(scope, &AppPaletteScope::appPaletteChanged, this, &TvPosterFocusFrame::followScope);
  }
  const bool cosmic = scope->isCosmicScaffold();
  if (cosmic == m_cosmic) return;
  m_cosmic = cosmic;
  changed();
}

// Answers whether focused or not, unlike paint().
QColor TvPosterFocusFrame::paintedColor() const { return ring().color(); }
qreal TvPosterFocusFrame::paintedRadius() const { return ring().radius(); }

void TvPosterFocusFrame::paint(QPainter* painter) {
  if (!m_focused) return;
  ring().paint(*painter, size());
}

}  // namespace tarvio::ui
