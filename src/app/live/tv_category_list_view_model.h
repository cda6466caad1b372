#pragma once

#include <memory>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "live/held_key_steps.h"
#include "ui/focus/tv_focus_node.h"
#include "ui/keys/key_phase_tracker.h"

namespace tarvio::support {
class Clock;
}

namespace tarvio::live {

// The state of a category rail: the current row, one focus node per row from row 1 on (row 0 is
// the screen's own node), the keys and the jump-only scroll rule. The rail knows nothing of
// categories; what a row does is the screen's, through the signals.
class TvCategoryListViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int itemCount READ itemCount WRITE setItemCount NOTIFY itemCountChanged)
  Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
  Q_PROPERTY(bool holdAcceleration MEMBER m_holdAcceleration NOTIFY settingsChanged)
  Q_PROPERTY(double rowExtent MEMBER m_rowExtent NOTIFY settingsChanged)
  Q_PROPERTY(bool hasMoveUpFromFirst MEMBER m_hasMoveUpFromFirst NOTIFY settingsChanged)
  Q_PROPERTY(tarvio::ui::TvFocusNode* firstFocusNode READ firstFocusNode WRITE setFirstFocusNode
                 NOTIFY firstFocusNodeChanged)

 public:
  explicit TvCategoryListViewModel(QObject* parent = nullptr);
  ~TvCategoryListViewModel() override;

  int itemCount() const { return m_itemCount; }
  // Rebuilt with another count: the own nodes follow it (syncNodes).
  void setItemCount(int count);
  int currentIndex() const { return m_index; }
  ui::TvFocusNode* firstFocusNode() const { return m_firstFocusNode; }
  void setFirstFocusNode(ui::TvFocusNode* node);
  int ownNodeCount() const { return static_cast<int>(m_nodes.size()); }

  // Row i's node: the screen's for row 0, else the rail's own; null outside the rows.
  Q_INVOKABLE ui::TvFocusNode* nodeFor(int index) const;
  Q_INVOKABLE void focusIndex(int index);
  Q_INVOKABLE void revealIndex(int index);
  // A key on row `row`; true when handled. OK keys are left to the row's activation.
  Q_INVOKABLE bool key(int row, int qtKey, bool press, bool repeat);
  // A row's raw key events: X11 release/press pairs of a held key count as repeats.
  Q_INVOKABLE bool keyPressed(int row, int qtKey, int modifiers, bool autoRepeat);
  Q_INVOKABLE bool keyReleased(int row, int qtKey, int modifiers, bool autoRepeat);
  // Whether any row's node holds the focus.
  Q_INVOKABLE bool anyRowFocused() const;
  // Where to jump to bring row `index` into view; below 0: no jump.
  Q_INVOKABLE double scrollTarget(int index, double offset, double viewport,
                                  double maxExtent) const;

  void setClockForTesting(const support::Clock* clock);

 signals:
  void itemCountChanged();
  void currentIndexChanged();
  void settingsChanged();
  void firstFocusNodeChanged();
  void select(int index);
  void moveRight(int index);
  void moveUpFromFirst();
  // Left: the shell's main navigation, also outside a shell (the rail consumes the key).
  void mainNavigationRequested();
  // After the next frame the rail brings `index` into view with scrollTarget.
  void scrollRequested(int index);

 private:
  void syncNodes(int count);
  void moveTo(int index);

  int m_itemCount = 0;
  int m_index = 0;
  bool m_holdAcceleration = true;
  double m_rowExtent = 60;
  bool m_hasMoveUpFromFirst = false;
  QPointer<ui::TvFocusNode> m_firstFocusNode;
  std::vector<std::unique_ptr<ui::TvFocusNode>> m_nodes;
  HeldKeySteps m_steps;
  const support::Clock* m_clock;
  std::unique_ptr<ui::KeyPhaseTracker> m_keys;
  int m_keyRow = 0;  // the row the raw events arrive at
};

}  // namespace tarvio::live
