/*
 * Holds one message and a single-shot timer that clears it. An empty text is the hidden state, so
 * changed is emitted only when the text really changes.
 */
#include "ui/controls/snack_bar.h"

#include <utility>

#include <QPointer>

namespace tarvio::ui {

SnackBar::SnackBar(QObject* parent) : QObject(parent) {
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &SnackBar::hide);
}

void SnackBar::showFor(const QString& text, std::chrono::milliseconds duration) {
  if (text.isEmpty() || duration.count() <= 0) {
    hide();
    return;
  }
  // Restarted before the comparison, so repeating the shown text extends its time without another
  // changed signal.
  m_timer.start(duration);
  if (text == m_text) return;
  m_text = text;
  emit changed();
}

void SnackBar::show(const QString& text, int durationMs) {
  showFor(text, std::chrono::milliseconds(durationMs));
}

void SnackBar::hide() {
  m_timer.stop();
  if (m_text.isEmpty()) return;
  m_text.clear();
  emit changed();
}

std::function<void(std::chrono::milliseconds)> SnackBar::showing(QString text) {
  // The returned call may outlive the bar, hence the QPointer.
  QPointer<SnackBar> bar(this);
  return [bar, text = std::move(text)](std::chrono::milliseconds duration) {
    if (bar) bar->showFor(text, duration);
  };
}

}  // namespace tarvio::ui
