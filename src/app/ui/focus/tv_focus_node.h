#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvio::ui {

// A handle on the item that takes focus for a screen: code asks it for focus before the item is
// shown (a list still loading) and the item takes focus as soon as it is visible, enabled and in
// a window.
class TvFocusNode : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString label MEMBER m_label NOTIFY labelChanged)
  Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
  Q_PROPERTY(bool hasFocus READ hasFocus NOTIFY hasFocusChanged)

 public:
  explicit TvFocusNode(QObject* parent = nullptr) : QObject(parent) {}
  // A control's own node, named for debugging ("searchField").
  TvFocusNode(const QString& label, QObject* parent) : QObject(parent), m_label(label) {}

  QQuickItem* item() const { return m_item; }
  void setItem(QQuickItem* item);
  bool hasFocus() const { return m_item && m_item->hasActiveFocus(); }
  // Focuses the item now, or once it can take focus; a later request replaces nothing.
  Q_INVOKABLE void requestFocus();
  bool focusPending() const { return m_pending; }

 signals:
  void labelChanged();
  void itemChanged();
  void hasFocusChanged();

 private:
  bool canTakeFocus() const;
  void grantPending();

  QString m_label;
  QPointer<QQuickItem> m_item;
  bool m_pending = false;
  QList<QMetaObject::Connection> m_connections;
};

}  // namespace tarvio::ui
