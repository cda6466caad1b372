#pragma once

#include <memory>

#include <QObject>

class QQuickWindow;

namespace tarvio::ui {

class UiFocusSound;

// The focus sounds of one window, for the controls drawn in it: a child of the window that
// borrows the sounds its owner made (the program's container), so they end with that owner and
// never outlive the event loop. A window without one plays nothing.
class WindowFocusSound : public QObject {
  Q_OBJECT

 public:
  // Replaces what the window played through before; an empty one silences it.
  static void attach(QQuickWindow* window, std::weak_ptr<UiFocusSound> sound);
  // None for no window, nothing attached, or an owner that has gone.
  static std::shared_ptr<UiFocusSound> of(const QQuickWindow* window);

 private:
  explicit WindowFocusSound(QQuickWindow* window);

  std::weak_ptr<UiFocusSound> m_sound;
};

}  // namespace tarvio::ui
