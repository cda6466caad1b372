#pragma once

#include <memory>

#include <QJSValue>
#include <QMetaObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "ui/focus/tv_shell_back_registration.h"

namespace tarvio::ui {

// TvShellBackRegistration for QML screens: `back` and `leftEdge` are functions answering true
// when the screen handled the key. The handler is published after the item's first frame and
// after a frame that follows a change of either function; the slot is cleared on destruction
// only while it is still this item's.
class QmlShellBackRegistration : public QQuickItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(TvShellBackRegistration)
  Q_PROPERTY(QJSValue back READ back WRITE setBack NOTIFY handlerChanged)
  Q_PROPERTY(QJSValue leftEdge READ leftEdge WRITE setLeftEdge NOTIFY handlerChanged)

 public:
  explicit QmlShellBackRegistration(QQuickItem* parent = nullptr);

  QJSValue back() const { return m_back; }
  void setBack(const QJSValue& back);
  QJSValue leftEdge() const { return m_leftEdge; }
  void setLeftEdge(const QJSValue& leftEdge);

 signals:
  void handlerChanged();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void rebuildHandler();
  void watchFrames(QQuickWindow* window);

  QJSValue m_back;
  QJSValue m_leftEdge;
  TvShellBackRegistration m_registration;
  QMetaObject::Connection m_frames;
};

}  // namespace tarvio::ui
