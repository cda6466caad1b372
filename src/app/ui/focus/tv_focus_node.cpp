/*
 * Remembers a focus request until the item can take it. New requests, a new item and changes of
 * visibility, enabled state or window all lead to grantPending(), which checks every condition
 * again.
 */
#include "ui/focus/tv_focus_node.h"

#include <QQuickWindow>

namespace tarvio::ui {

void TvFocusNode::setItem(QQuickItem* item) {
  if (item == m_item) return;
  // Otherwise the former item would still report its focus changes through this node.
  for (const auto& connection : m_connections) disconnect(connection);
  m_connections.clear();
  m_item = item;
  if (item != nullptr) {
    m_connections << connect(item, &QQuickItem::activeFocusChanged, this,
                             &TvFocusNode::hasFocusChanged)
                  << connect(item, &QQuickItem::visibleChanged, this, &TvFocusNode::grantPending)
                  << connect(item, &QQuickItem::enabledChanged, this, &TvFocusNode::grantPending)
                  << connect(item, &QQuickItem::windowChanged, this, &TvFocusNode::grantPending);
  }
  emit itemChanged();
  grantPending();
}

bool TvFocusNode::canTakeFocus() const {
  return m_item && m_item->window() != nullptr && m_item->isVisible() && m_item->isEnabled();
}

void TvFocusNode::requestFocus() {
  m_pending = true;
  grantPending();
}

void TvFocusNode::grantPending() {
  if (!m_pending || !canTakeFocus()) return;
  // Cleared before the call, because handlers of the focus change may request focus again and that
  // request must survive.
  m_pending = false;
  m_item->forceActiveFocus(Qt::OtherFocusReason);
}

}  // namespace tarvio::ui
