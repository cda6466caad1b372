/*
 * Shows a home card's art as a QML item: the setters store the kind and the accent and ask for a
 * repaint, and paint passes both on with the item's size.
 */
#include "home/home_nav_card_art.h"

#include <algorithm>

#include "home/home_nav_card_art_painter.h"

namespace tarvio::home {

HomeNavCardArt::HomeNavCardArt(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAcceptedMouseButtons(Qt::NoButton);
}

void HomeNavCardArt::setKind(int kind) {
  // Keeps paint's cast in range: -1 becomes 0. Sport has to stay the last kind, or later ones
  // would be cut down to it.
  kind = std::clamp(kind, 0, static_cast<int>(shell::HomeNavCardKind::sport));
  if (kind == m_kind) return;
  m_kind = kind;
  emit artChanged();
  update();
}

void HomeNavCardArt::setAccent(const QColor& accent) {
  if (accent == m_accent) return;
  m_accent = accent;
  emit artChanged();
  update();
}

void HomeNavCardArt::paint(QPainter* painter) {
  HomeNavCardArtPainter::paint(*painter, QSizeF(width(), height()),
                               static_cast<shell::HomeNavCardKind>(m_kind), m_accent);
}

}  // namespace tarvio::home
