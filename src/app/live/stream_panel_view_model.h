#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "live/held_key_steps.h"
#include "live/live_frames.h"
#include "ui/focus/tv_focus_node.h"
#include "ui/keys/key_phase_tracker.h"

namespace tarvio::support {
class Clock;
}

namespace tarvio::live {

// The state of the channel column: one focus stop for the whole list, the current position
// moved by Up and Down (faster while held, with fast scroll), OK on the current row, Left
// handed back to the screen, and the 78-per-row scroll rule.
class StreamPanelViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by its screen")
  Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
  Q_PROPERTY(int rowCount READ rowCount NOTIFY inputsChanged)
  Q_PROPERTY(QString counterText READ counterText NOTIFY counterChanged)
  Q_PROPERTY(bool holdAcceleration READ holdAcceleration NOTIFY inputsChanged)
  Q_PROPERTY(tarvio::ui::TvFocusNode* listFocusNode READ listFocusNode CONSTANT)

 public:
  static constexpr double kRowExtent = 78;
  static constexpr int kScrollMs = 120;

  struct Callbacks {
    std::function<void(int position)> activate;
    std::function<void(int position)> indexFocused;
    std::function<bool(int position, int count)> left;
    // Up or Down moved the current row (the focus moves with it).
    std::function<void(int position)> moved;
  };

  StreamPanelViewModel(Callbacks callbacks, AfterFrame afterFrame, const support::Clock& clock,
                       QObject* parent = nullptr);

  // The screen's inputs at each of its rebuilds.
  void setInputs(std::optional<std::string> categoryId, int initialIndex, int rowCount,
                 bool holdAcceleration);

  int currentIndex() const { return m_index; }
  int rowCount() const { return m_rows; }
  bool holdAcceleration() const { return m_holdAcceleration; }
  // "c + 1 / n"; empty without rows.
  QString counterText() const;
  ui::TvFocusNode* listFocusNode() { return &m_listFocusNode; }

  Q_INVOKABLE void focusIndex(int position);
  // A key of the list's node; true when handled.
  Q_INVOKABLE bool key(int qtKey, bool press, bool repeat);
  // The list's raw key events: X11 release/press pairs of a held key count as repeats.
  Q_INVOKABLE bool keyPressed(int qtKey, int modifiers, bool autoRepeat);
  Q_INVOKABLE bool keyReleased(int qtKey, int modifiers, bool autoRepeat);
  // Where to scroll to show row `position`; below 0: stay.
  Q_INVOKABLE static double scrollTarget(int position, int rowCount, double offset, double viewport,
                                         double maxExtent);

 signals:
  void currentIndexChanged();
  void inputsChanged();
  void counterChanged();
  // The list brings `position` into view now (animated, or a jump).
  void scrollRequested(int position, bool animate);

 private:
  int clamped(int position) const;
  void setIndex(int position);

  Callbacks m_callbacks;
  AfterFrame m_afterFrame;
  const support::Clock& m_clock;
  std::optional<std::string> m_categoryId{};
  int m_initialIndex = 0;
  int m_rows = 0;
  bool m_holdAcceleration = true;
  bool m_hasInputs = false;
  int m_index = 0;
  HeldKeySteps m_steps;
  ui::KeyPhaseTracker m_keys;
  ui::TvFocusNode m_listFocusNode{QStringLiteral("liveChList"), this};
};

}  // namespace tarvio::live
