#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarvio::ui {

// Shows its children with the whole subtree out of focus traversal, so remote navigation never
// lands on app bar actions.
class TvExcludeAppBarActions : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT

 public:
  using QQuickItem::QQuickItem;

 protected:
  // Attached objects can be made only once the engine knows the item.
  void componentComplete() override;
};

}  // namespace tarvio::ui
