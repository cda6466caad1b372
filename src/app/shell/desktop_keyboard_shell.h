#pragma once

#include <optional>

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarvio::shell {

// The desktop keys of the live player around its content: F and Escape toggle full screen, Page
// Up and Down zap, the main-row digits enter a channel number, Ctrl+F opens the channel list and
// Backspace goes back. Keys reach it only when nothing inside handled them; repeats count; the
// numeric pad's digits and every other key (media keys) pass on up.
class DesktopKeyboardShell : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool nextChannelEnabled MEMBER m_nextEnabled NOTIFY enabledChanged)
  Q_PROPERTY(bool previousChannelEnabled MEMBER m_previousEnabled NOTIFY enabledChanged)

 public:
  enum class Intent { fullscreen, escape, nextChannel, previousChannel, digit, search, back };
  struct Binding {
    Intent intent;
    int digit = -1;
  };

  explicit DesktopKeyboardShell(QQuickItem* parent = nullptr);

  static std::optional<Binding> bindingFor(int key, Qt::KeyboardModifiers modifiers);

 signals:
  void backRequested();
  void fullscreenToggled();
  void nextChannel();
  void previousChannel();
  void digitEntered(int digit);
  void channelListRequested();
  void enabledChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool m_nextEnabled = true;
  bool m_previousEnabled = true;
};

}  // namespace tarvio::shell
