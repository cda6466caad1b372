/*
 * Counts touches in one process-wide object that C++ and QML share.
 */
#include "ui/focus/tv_grid_focus_debug.h"

#include <QJSEngine>

namespace tarvio::ui {

TvGridFocusDebug* TvGridFocusDebug::instance() {
  static TvGridFocusDebug debug;
  return &debug;
}

TvGridFocusDebug* TvGridFocusDebug::create(QQmlEngine*, QJSEngine*) {
  TvGridFocusDebug* debug = instance();
  // The object is static, so the QML engine must not take ownership and delete it.
  QJSEngine::setObjectOwnership(debug, QJSEngine::CppOwnership);
  return debug;
}

void TvGridFocusDebug::touch() {
  ++m_revision;
  emit revisionChanged();
}

}  // namespace tarvio::ui
