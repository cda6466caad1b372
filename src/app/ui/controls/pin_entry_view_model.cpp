#include "ui/controls/pin_entry_view_model.h"

#include <QKeyEvent>

#include "ui/keys/tv_key.h"

namespace tarvio::ui {

namespace {
// Fixed Romanian texts of this dialog, shown in every language.
const QString kConfirmInstruction = QStringLiteral("Confirmați PIN-ul");
const QString kMismatch = QStringLiteral("PIN-urile nu coincid");
}  // namespace

PinEntryViewModel::PinEntryViewModel(QObject* parent) : QObject(parent) {}

void PinEntryViewModel::setConfirmPin(bool confirm) {
  if (m_confirmPin == confirm) return;
  m_confirmPin = confirm;
  emit changed();
}

void PinEntryViewModel::setSubtitle(const QString& subtitle) {
  if (m_subtitle == subtitle) return;
  m_subtitle = subtitle;
  emit changed();
}

QString PinEntryViewModel::instruction() const {
  return m_confirmPin && !m_firstPin.isEmpty() ? kConfirmInstruction : m_subtitle;
}

bool PinEntryViewModel::handleKey(int key, int modifiers, bool autoRepeat) {
  if (autoRepeat) return false;
  const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
  // Keypad digits count too: a remote's number keys arrive as either.
  if (const std::optional<int> digit = digitOf(event)) {
    addDigit(QString::number(*digit));
    return true;
  }
  if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
    backspace();
    return true;
  }
  // Qt has one Back key for a remote's Back and the browser's: it must close.
  if (key == Qt::Key_Escape || key == Qt::Key_Back) {
    close();
    return true;
  }
  return false;
}

void PinEntryViewModel::addDigit(const QString& digit) {
  if (m_done || m_digits.size() >= kLength || digit.size() != 1 || !digit.at(0).isDigit()) return;
  m_digits += digit;
  m_error.clear();
  emit changed();
  if (m_digits.size() == kLength) {
    // After the current step, so the fourth dot is drawn state-wise before the dialog goes.
    QMetaObject::invokeMethod(this, &PinEntryViewModel::complete, Qt::QueuedConnection);
  }
}

void PinEntryViewModel::backspace() {
  if (m_digits.isEmpty()) return;
  m_digits.chop(1);
  m_error.clear();
  emit changed();
}

void PinEntryViewModel::close() {
  if (m_done) return;
  m_done = true;
  emit finished(QVariant());
}

void PinEntryViewModel::reset() {
  m_digits.clear();
  m_firstPin.clear();
  m_error.clear();
  m_done = false;
  emit changed();
}

void PinEntryViewModel::complete() {
  if (m_done || m_digits.size() != kLength) return;
  const QString pin = m_digits;
  if (m_confirmPin && m_firstPin.isEmpty()) {
    m_firstPin = pin;
    m_digits.clear();
    emit changed();
    return;
  }
  if (m_confirmPin && m_firstPin != pin) {
    m_error = kMismatch;
    m_firstPin.clear();
    m_digits.clear();
    emit changed();
    return;
  }
  m_done = true;
  emit finished(pin);
}

}  // namespace tarvio::ui
