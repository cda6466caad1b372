/*
 * Translates a key press into an intent with a stateless lookup, then emits the matching signal
 * and accepts the event. A key without a binding, or a zap whose direction is disabled, is ignored
 * instead, which lets the event travel on to the parent item.
 */
#include "shell/desktop_keyboard_shell.h"

#include <QKeyEvent>

namespace tarvio::shell {

DesktopKeyboardShell::DesktopKeyboardShell(QQuickItem* parent) : QQuickItem(parent) {
  // As a focus scope it stays in the focus chain of the content inside it, so keys left unhandled
  // there arrive here.
  setFlag(ItemIsFocusScope);
  setActiveFocusOnTab(false);
}

std::optional<DesktopKeyboardShell::Binding> DesktopKeyboardShell::bindingFor(
    int key, Qt::KeyboardModifiers modifiers) {
  // Shift alone does not change what F or a digit means; Ctrl, Alt and Meta do.
  const Qt::KeyboardModifiers chords =
      modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  // Kept out of the chords, so it only matters for digits: Page Up from the numeric pad still
  // zaps.
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  // Must come before the chord check, which would otherwise reject Ctrl+F. Shift is masked out, so
  // Ctrl+Shift+F matches as well.
  if (key == Qt::Key_F && chords == Qt::ControlModifier) return Binding{Intent::search};
  if (chords != Qt::NoModifier) return std::nullopt;
  switch (key) {
    case Qt::Key_F:
      return Binding{Intent::fullscreen};
    case Qt::Key_Escape:
      return Binding{Intent::escape};
    case Qt::Key_PageUp:
      return Binding{Intent::nextChannel};
    case Qt::Key_PageDown:
      return Binding{Intent::previousChannel};
    case Qt::Key_Backspace:
      return Binding{Intent::back};
    default:
      break;
  }
  if (key >= Qt::Key_0 && key <= Qt::Key_9 && !keypad) {
    // The digit key codes are consecutive, so Key_7 minus Key_0 gives 7.
    return Binding{Intent::digit, key - Qt::Key_0};
  }
  return std::nullopt;
}

void DesktopKeyboardShell::keyPressEvent(QKeyEvent* event) {
  const auto binding = bindingFor(event->key(), event->modifiers());
  if (!binding) {
    event->ignore();
    return;
  }
  switch (binding->intent) {
    case Intent::fullscreen:
    // Both intents send the same toggle; the receiver cannot tell Escape from F.
    case Intent::escape:
      emit fullscreenToggled();
      break;
    case Intent::nextChannel:
      if (!m_nextEnabled) {
        event->ignore();
        return;
      }
      emit nextChannel();
      break;
    case Intent::previousChannel:
      if (!m_previousEnabled) {
        event->ignore();
        return;
      }
      emit previousChannel();
      break;
    case Intent::digit:
      emit digitEntered(binding->digit);
      break;
    case Intent::search:
      emit channelListRequested();
      break;
    case Intent::back:
      emit backRequested();
      break;
  }
  event->accept();
}

}  // namespace tarvio::shell
