#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/focus/tv_focus_node.h"

class QPropertyAnimation;

namespace tarvio::settings {

// Brings a section of the settings page into view: finds the section's block in the page's
// Flickable (by its objectName), scrolls it near the top and, when asked, focuses the section's
// focus node. A block not laid out yet is tried again a frame or some milliseconds later, up to
// the last attempt; everything pending ends with this object (the page). Also keeps the focused
// row of the page inside the viewport.
class SettingsSectionScroller : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
  Q_PROPERTY(bool narrow MEMBER m_narrow NOTIFY narrowChanged)
  Q_PROPERTY(QQmlListProperty<tarvio::ui::TvFocusNode> nodes READ nodes)
  // The attempt that last moved the list (-1 before any) and its section.
  Q_PROPERTY(int servedAttempt READ servedAttempt NOTIFY served)
  Q_PROPERTY(QString servedSection READ servedSection NOTIFY served)

 public:
  explicit SettingsSectionScroller(QObject* parent = nullptr);
  ~SettingsSectionScroller() override;

  QQuickItem* flickable() const { return m_flickable; }
  void setFlickable(QQuickItem* flickable);
  int servedAttempt() const { return m_servedAttempt; }
  QString servedSection() const { return m_servedSection; }
  // The page's focus nodes, found by their labels.
  QQmlListProperty<ui::TvFocusNode> nodes() { return {this, &m_nodes}; }

  // One attempt; retried on its own while the block is not laid out.
  Q_INVOKABLE void jump(const QString& section, bool focus, int attempt = 0);
  // A chip: scroll now; when the location already names the section, scroll once more after
  // the next frame (the location's change does otherwise).
  Q_INVOKABLE void navigate(const QString& section, bool alreadyInLocation);
  // A section handed by the router: after the next frame, jump with focus (nothing when empty).
  Q_INVOKABLE void scrollToSection(const QString& section);

 signals:
  void flickableChanged();
  void narrowChanged();
  void served();

 private:
  void scheduleRetry(const QString& section, int attempt, bool focus);
  void afterNextFrame(std::function<void()> step);
  QQuickItem* anchorOf(const QString& section) const;
  ui::TvFocusNode* nodeLabelled(const QString& label) const;
  void moveTo(double offset, int durationMs);
  void settle(const QString& section);
  void revealFocusItem();

  QPointer<QQuickItem> m_flickable;
  QPointer<QQuickWindow> m_window;
  QMetaObject::Connection m_focusWatch;
  bool m_narrow = false;
  QList<ui::TvFocusNode*> m_nodes;
  QPointer<QPropertyAnimation> m_animation;
  int m_servedAttempt = -1;
  QString m_servedSection;
};

}  // namespace tarvio::settings
