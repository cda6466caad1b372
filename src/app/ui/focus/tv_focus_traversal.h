#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "ui/keys/tv_key.h"

namespace tarvio::ui {

// Directional focus for Qt Quick, which has none in 6.4. Candidates are the visible, enabled
// items with activeFocusOnTab inside the focused item's nearest traversal group; the attached
// properties mark groups, modal groups, items to skip and subtrees left out:
//   TvFocusTraversal.group: true          a group of its own (a row, a dialog)
//   TvFocusTraversal.modal: true          a group that keeps arrows at its edge
//   TvFocusTraversal.skipTraversal: true  focusable by code, never by an arrow
//   TvFocusTraversal.excluded: true       the whole subtree is out of traversal
// A group without a target in the direction hands the key to the group around it.
class TvFocusTraversal : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("An attached property")
  QML_ATTACHED(tarvio::ui::TvFocusTraversal)
  Q_PROPERTY(bool group READ group WRITE setGroup NOTIFY changed)
  Q_PROPERTY(bool modal READ modal WRITE setModal NOTIFY changed)
  Q_PROPERTY(bool skipTraversal READ skipTraversal WRITE setSkipTraversal NOTIFY changed)
  Q_PROPERTY(bool excluded READ excluded WRITE setExcluded NOTIFY changed)

 public:
  explicit TvFocusTraversal(QObject* attachee) : QObject(attachee) {}
  static TvFocusTraversal* qmlAttachedProperties(QObject* object);

  bool group() const { return m_group; }
  void setGroup(bool group);
  bool modal() const { return m_modal; }
  void setModal(bool modal);
  bool skipTraversal() const { return m_skipTraversal; }
  void setSkipTraversal(bool skip);
  bool excluded() const { return m_excluded; }
  void setExcluded(bool excluded);

  enum class Outcome { moved, kept, passed };
  // Moves focus from `focused` (none: nothing focused) within `root` for an arrow key: moved,
  // kept (a modal group's edge: the key is used up) or passed on.
  static Outcome moveFocus(QQuickItem* root, QQuickItem* focused, TvKey key, bool rightToLeft);
  // The item an arrow would focus, without moving; null when none.
  static QQuickItem* target(QQuickItem* root, QQuickItem* focused, TvKey key, bool rightToLeft,
                            bool* kept = nullptr);

 signals:
  void changed();

 private:
  bool m_group = false;
  bool m_modal = false;
  bool m_skipTraversal = false;
  bool m_excluded = false;
};

}  // namespace tarvio::ui
