#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/keys/key_phase_tracker.h"

namespace tarvio::live {

// What covers the live player when an archived programme cannot be played: the reason and two
// ways out, back to live ("Înapoi la live", the first focus) or back to live with the archive
// panel again ("Arhivă EPG"). A key-down Back always goes back to live. UI thread only.
class CatchupPlaybackErrorOverlay : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(CatchupPlaybackErrorState)
  QML_UNCREATABLE("Owned by the live player's view model")
  Q_PROPERTY(QString message READ message NOTIFY changed)
  // 0 the back-to-live button, 1 the archive button.
  Q_PROPERTY(int focusIndex READ focusIndex WRITE setFocusIndex NOTIFY changed)

 public:
  enum Button { LiveButton = 0, ArchiveButton = 1 };
  Q_ENUM(Button)

  CatchupPlaybackErrorOverlay(std::function<void()> onBackToLive, std::function<void()> onArchive,
                              QObject* parent = nullptr);

  // Each showing: the failure's text and the back-to-live button first.
  void open(const QString& message);
  void setMessage(const QString& message);

  QString message() const { return m_message; }
  int focusIndex() const { return m_focusIndex; }
  void setFocusIndex(int index);

  // Keys the focused button left over; answers whether they were consumed.
  bool handleKey(ui::KeyPhase phase, int key, Qt::KeyboardModifiers modifiers);
  Q_INVOKABLE bool keyEvent(bool press, int key, int modifiers, bool autoRepeat);
  // OK or a click on a button.
  Q_INVOKABLE void activate(int index);

 signals:
  void changed();
  // The view moves the focus to the button.
  void focusRequested(int index);

 private:
  std::function<void()> m_onBackToLive;
  std::function<void()> m_onArchive;
  QString m_message;
  int m_focusIndex = LiveButton;
};

}  // namespace tarvio::live
