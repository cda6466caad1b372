#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarvio::ui {

// Around a category column: itself focusable, it sees the keys its descendants leave, and turns
// an ArrowLeft or Back key-down into a request for the rail when a shell scope exists. Without a
// scope, and for every other key, the key goes on.
class TvCategoryBackFocus : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit TvCategoryBackFocus(QQuickItem* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tarvio::ui
