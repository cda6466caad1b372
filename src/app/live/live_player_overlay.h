#pragma once

#include <chrono>
#include <optional>

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "live/live_frames.h"

namespace tarvio::live {

// What covers the live player's picture, as one layer on top: nothing, the information overlay
// at its two levels, the quick list, the archive panel, or the question that stops catch-up
// (which keeps what was under it). The information levels hide on their own after the chosen
// time-out; a panel on top keeps them hidden. UI thread only.
class LivePlayerOverlay : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by the live player's view model")

 public:
  enum class Layer { None, Info, Details, QuickList, ArchivePanel, StopConfirm };
  Q_ENUM(Layer)

  // `changed` runs after every change of what shows.
  LivePlayerOverlay(OneShotTimers timers, std::function<void()> changed);

  Layer top() const { return m_top; }
  // The information overlay's level under whatever is on top: 0 hidden, 1 title, 2 details.
  int level() const;
  bool infoVisible() const { return level() > 0; }
  bool isOpen(Layer layer) const { return m_top == layer; }
  // A panel or the question holds the keys and the focus.
  bool panelOnTop() const;

  // Level 1 (under the question, if it shows); the auto-hide is scheduled separately.
  void reveal();
  // OK on the picture: level 1, then 2, then hidden.
  void advance();
  // Level 2 without an auto-hide.
  void showDetails();
  // Hides the information levels (catch-up plays without them).
  void hideInfo();
  // The quick list or the archive panel on top: the information overlay goes.
  void open(Layer panel);
  // The panel goes and level 1 comes back.
  void close();
  // The question over what shows; dismissing it leaves that as it was.
  void ask();
  void dismissQuestion();

  // Hides the information levels after `delay`; none: they stay. A panel on top when it falls
  // due keeps the overlay as it is.
  void scheduleAutoHide(std::optional<std::chrono::seconds> delay);
  void cancelAutoHide() { m_hideTimer.reset(); }

 private:
  void set(Layer top, Layer beneath);

  OneShotTimers m_timers;
  std::function<void()> m_changed;
  Layer m_top = Layer::Info;
  Layer m_beneath = Layer::None;  // under the question only
  std::shared_ptr<void> m_hideTimer;
};

}  // namespace tarvio::live
