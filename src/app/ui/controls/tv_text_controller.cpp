/*
 * Holds a field's text and selection and signals only real changes.
 */
#include "ui/controls/tv_text_controller.h"

#include <algorithm>

namespace tarvio::ui {

TvTextController::TvTextController(QObject* parent) : QObject(parent) {}

void TvTextController::setText(const QString& text) {
  if (text == m_text) return;
  m_text = text;
  emit textChanged();
  // Clamps the old selection to the new text: a caret at 5 moves to 3 when 3 characters remain.
  // Handlers of textChanged run before this.
  setSelection(m_base, m_extent);
}

void TvTextController::setSelection(int base, int extent) {
  const int size = static_cast<int>(m_text.size());
  base = std::clamp(base, 0, size);
  extent = std::clamp(extent, 0, size);
  if (base == m_base && extent == m_extent) return;
  m_base = base;
  m_extent = extent;
  emit selectionChanged();
}

}  // namespace tarvio::ui
