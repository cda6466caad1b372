#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace tarvio::ui {

// Tells the shell's focus debug overlay that a poster grid moved its focus: the movie and series
// screens call touch() on every grid focus move; the overlay binds to `revision`.
class TvGridFocusDebug : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

 public:
  static TvGridFocusDebug* instance();
  static TvGridFocusDebug* create(QQmlEngine* engine, QJSEngine* scriptEngine);

  int revision() const { return m_revision; }
  Q_INVOKABLE void touch();

 signals:
  void revisionChanged();

 private:
  TvGridFocusDebug() = default;

  int m_revision = 0;
};

}  // namespace tarvio::ui
