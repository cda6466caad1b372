#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarvio::ui {

// The item at the top of a window's content that turns arrow keys no control handled into
// directional focus moves (see TvFocusTraversal).
class TvTraversalRoot : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY rightToLeftChanged)

 public:
  explicit TvTraversalRoot(QQuickItem* parent = nullptr);

  bool rightToLeft() const { return m_rightToLeft; }
  void setRightToLeft(bool rightToLeft);

  // Whether an arrow from outside could land on a control inside (one is shown and enabled).
  Q_INVOKABLE bool canEnter();
  // Focuses the first control inside in reading order, as a stop in another table's keys;
  // false when there is none.
  Q_INVOKABLE bool enter();

 signals:
  void rightToLeftChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool m_rightToLeft = false;
};

}  // namespace tarvio::ui
