/*
 * A focus scope that gets the keys its content ignores and passes the rest on to its parent.
 */
#include "ui/controls/tv_modal_key_shell.h"

#include "ui/keys/fire_tv_keys.h"

namespace tarvio::ui {

TvModalKeyShell::TvModalKeyShell(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemIsFocusScope, true);
  setActiveFocusOnTab(false);
}

void TvModalKeyShell::componentComplete() {
  QQuickItem::componentComplete();
  // In a focus scope this claims the focus within the enclosing scope; a focused child inside
  // receives the keys.
  setFocus(true);
}

void TvModalKeyShell::keyPressEvent(QKeyEvent* event) {
  if (FireTvKeys::isBack(*event)) {
    event->accept();
    emit closeRequested();
    return;
  }
  if (event->key() == Qt::Key_Left) {
    event->accept();
    return;
  }
  event->ignore();
}

}  // namespace tarvio::ui
