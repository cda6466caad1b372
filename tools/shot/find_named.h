#pragma once

#include <QQuickItem>
#include <QString>

namespace tarvio::shot {

// The first shown item below `item` (itself included) of that object name, or null.
inline QQuickItem* findNamed(QQuickItem* item, const QString& name) {
  if (!item) return nullptr;
  if (item->objectName() == name && item->isVisible()) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = findNamed(child, name)) return found;
  }
  return nullptr;
}

}  // namespace tarvio::shot
