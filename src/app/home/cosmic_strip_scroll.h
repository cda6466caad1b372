#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarvio::home {

// The three jumps that bring a lane of the cinematic home into view. Each moves the vertical
// Flickable around `slot` at once and does nothing without a slot, a Flickable or a size yet.
class CosmicStripScroll : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // The slot's top at the viewport's top, clamped to the scroll range.
  Q_INVOKABLE static void revealSnapTop(QQuickItem* slot);
  // The least move that shows the whole slot; none when it is already whole (within 0.5 px).
  Q_INVOKABLE static void revealFully(QQuickItem* slot);
  // Back to the start unless already within 0.5 px of it.
  Q_INVOKABLE static void scrollListToZero(QQuickItem* slot);
};

}  // namespace tarvio::home
