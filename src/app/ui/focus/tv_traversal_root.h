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

 signals:
  void rightToLeftChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool m_rightToLeft = false;
};

}  // namespace tarvio::ui
