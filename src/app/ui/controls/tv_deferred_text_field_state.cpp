/*
 * Drives a text field that rests as a focusable shell and becomes an editor on an activation key.
 * shellKey() leads to enterEdit(), which focuses the field and then raises the on-screen keyboard;
 * fieldKey() and submit() lead to leaveEdit(), which gives the focus back to the shell. The text
 * stays in the external controller, so leaving does not discard it.
 */
#include "ui/controls/tv_deferred_text_field_state.h"

#include <QKeyEvent>

#include "ui/controls/tv_next_frame.h"
#include "ui/controls/tv_on_screen_keyboard.h"
#include "ui/controls/tv_text_controller.h"
#include "ui/focus/tv_focus_node.h"
#include "ui/keys/fire_tv_keys.h"
#include "ui/keys/tv_key.h"
#include "ui/qml_app_strings.h"

namespace tarvio::ui {
TvDeferredTextFieldState::TvDeferredTextFieldState(QObject* parent)
    : QObject(parent),
      m_ownShellFocus(new TvFocusNode(QStringLiteral("tvTextShell"), this)),
      m_fieldFocus(new TvFocusNode(QStringLiteral("tvTextField"), this)) {
  connect(QmlAppStrings::instance(), &QmlAppStrings::languageChanged, this,
          &TvDeferredTextFieldState::restingChanged);
}

TvDeferredTextFieldState::~TvDeferredTextFieldState() = default;

void TvDeferredTextFieldState::setController(TvTextController* controller) {
  if (controller == m_controller) return;
  // Otherwise edits in the previous controller would go on refreshing the resting text.
  if (m_controller) disconnect(m_controller, nullptr, this, nullptr);
  m_controller = controller;
  if (controller != nullptr) {
    connect(controller, &TvTextController::textChanged, this,
            &TvDeferredTextFieldState::restingChanged);
  }
  emit controllerChanged();
  emit restingChanged();
}

void TvDeferredTextFieldState::setFocusNode(TvFocusNode* node) {
  if (node == m_focusNode) return;
  m_focusNode = node;
  emit focusNodeChanged();
}

// Falls back to the node owned here when none was set or the set one has been destroyed.
TvFocusNode* TvDeferredTextFieldState::shellFocus() const {
  return m_focusNode ? m_focusNode.data() : m_ownShellFocus;
}

bool TvDeferredTextFieldState::showsValue() const {
  return m_controller && !m_controller->text().isEmpty();
}

QString TvDeferredTextFieldState::restingText() const {
  if (showsValue()) return m_controller->text();
  return hintFor(m_hintText, m_decorationHint, m_label);
}

// The first non-empty source wins: the hint, then the decoration hint, then the label with the OK
// tail, as in "City — " and the tail; with all three empty the tail stands alone.
QString TvDeferredTextFieldState::hintFor(const QString& hintText, const QString& decorationHint,
                                          const QString& label) {
  if (!hintText.isEmpty()) return hintText;
  if (!decorationHint.isEmpty()) return decorationHint;
  const QString tail = QmlAppStrings::instance()->strings().textFieldOkToEdit();
  if (!label.isEmpty()) return label + QStringLiteral(" — ") + tail;
  return tail;
}

bool TvDeferredTextFieldState::isActivateKey(int key, int modifiers) {
  const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
  return isActivationKeyDown(event);
}

bool TvDeferredTextFieldState::shellKey(int key, int modifiers, bool autoRepeat) {
  // A held key's repeats do not start an edit.
  if (autoRepeat || !isActivateKey(key, modifiers)) return false;
  enterEdit();
  return true;
}

bool TvDeferredTextFieldState::fieldKey(int key, int modifiers, bool autoRepeat) {
  if (autoRepeat) return false;
  const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
  // A missing controller counts as empty, so Backspace then leaves the field.
  const bool backspaceOnEmpty =
      key == Qt::Key_Backspace && (!m_controller || m_controller->text().isEmpty());
  // Backspace deletes while there is text; the Back keys leave at once.
  if (!isEditingBack(event) && !backspaceOnEmpty) return false;
  leaveEdit();
  return true;
}

bool TvDeferredTextFieldState::mounted() const { return m_field && m_field->window() != nullptr; }

void TvDeferredTextFieldState::enterEdit() {
  // Already editing: nothing changes state, but the focus and the keyboard are asked for again,
  // which brings back a keyboard the user dismissed.
  if (m_editing) {
    m_fieldFocus->requestFocus();
    showKeyboard();
    return;
  }
  m_editing = true;
  emit editingChanged();
  // Waits until QML has had a chance to react to editingChanged before the field is focused.
  TvNextFrame::after(m_field, this, [this] {
    m_fieldFocus->requestFocus();
    showKeyboard();
  });
}

void TvDeferredTextFieldState::showKeyboard() {
  // Deferred once more, so that the focus request can take effect first; if the focus went
  // elsewhere, no keyboard appears.
  TvNextFrame::after(m_field, this, [this] {
    if (m_fieldFocus->hasFocus()) TvOnScreenKeyboard::show();
  });
}

void TvDeferredTextFieldState::leaveEdit() {
  if (!m_editing) return;
  if (QQuickItem* editor = m_fieldFocus->item()) editor->setFocus(false);
  m_editing = false;
  emit editingChanged();
  // A field no longer in a window must not pull the focus to its shell.
  if (mounted()) shellFocus()->requestFocus();
}

void TvDeferredTextFieldState::submit() {
  // Read first, so a change made while leaving the edit does not alter what is submitted.
  const QString text = m_controller ? m_controller->text() : QString();
  leaveEdit();
  emit submitted(text);
  // Does nothing unless a submitted handler started editing again, in which case that edit is
  // ended.
  leaveEdit();
}

}  // namespace tarvio::ui
