/*
 * A focus scope that turns a search shortcut reaching it from the focused item inside into the
 * search() signal; other keys pass through it.
 */
#include "ui/controls/tv_search_key_handler.h"

#include "ui/keys/tv_key.h"

namespace tarvio::ui {

TvSearchKeyHandler::TvSearchKeyHandler(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemIsFocusScope, true);
}

bool TvSearchKeyHandler::isSearchShortcut(const QKeyEvent& event) {
  if (!isKeyDown(event)) return false;
  const int key = event.key();
  if (key == Qt::Key_F3 || key == Qt::Key_Search) return true;
  return key == Qt::Key_F && (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

void TvSearchKeyHandler::keyPressEvent(QKeyEvent* event) {
  if (!isSearchShortcut(*event)) {
    // Ignoring the event lets it travel on to the parent item.
    event->ignore();
    return;
  }
  event->accept();
  emit search();
}

}  // namespace tarvio::ui
