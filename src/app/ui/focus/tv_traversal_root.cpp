/*
 * Catches key presses that bubble up from the focused item and hands arrows to TvFocusTraversal,
 * with itself as the search root. Entering from outside uses the same search with no focused item.
 */
#include "ui/focus/tv_traversal_root.h"

#include <QQuickWindow>

#include "ui/focus/tv_focus_traversal.h"
#include "ui/keys/tv_key.h"

namespace tarvio::ui {

TvTraversalRoot::TvTraversalRoot(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemIsFocusScope, false);
}

void TvTraversalRoot::setRightToLeft(bool rightToLeft) {
  if (rightToLeft == m_rightToLeft) return;
  m_rightToLeft = rightToLeft;
  emit rightToLeftChanged();
}

bool TvTraversalRoot::canEnter() {
  // Uses the same arguments as enter(), so both agree on whether there is a target, but moves
  // nothing.
  return TvFocusTraversal::target(this, nullptr, TvKey::arrowDown, m_rightToLeft) != nullptr;
}

bool TvTraversalRoot::enter() {
  return TvFocusTraversal::moveFocus(this, nullptr, TvKey::arrowDown, m_rightToLeft) ==
         TvFocusTraversal::Outcome::moved;
}

void TvTraversalRoot::keyPressEvent(QKeyEvent* event) {
  const std::optional<TvKey> key = tvKeyOf(*event);
  const bool arrow = key == TvKey::arrowLeft || key == TvKey::arrowRight || key == TvKey::arrowUp ||
                     key == TvKey::arrowDown;
  if (!arrow) {
    // Ignoring the event lets it travel on to the parent item.
    event->ignore();
    return;
  }
  QQuickItem* focused = window() != nullptr ? window()->activeFocusItem() : nullptr;
  // Focus on the root itself is no starting point inside it, so it counts as none.
  if (focused == this) focused = nullptr;
  const auto outcome = TvFocusTraversal::moveFocus(this, focused, *key, m_rightToLeft);
  // A kept key is accepted too, or it would leave the modal group.
  event->setAccepted(outcome != TvFocusTraversal::Outcome::passed);
}

}  // namespace tarvio::ui
