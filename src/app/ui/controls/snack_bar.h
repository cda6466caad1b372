#pragma once

#include <chrono>
#include <functional>

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace tarvio::ui {

// A short message at the bottom of a screen (TvSnackBar draws it): shown for a while, then gone;
// a new message replaces the one shown and its time starts again. Takes no focus. UI thread.
class SnackBar : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text NOTIFY changed)
  Q_PROPERTY(bool shown READ shown NOTIFY changed)

 public:
  explicit SnackBar(QObject* parent = nullptr);

  QString text() const { return m_text; }
  bool shown() const { return !m_text.isEmpty(); }

  void showFor(const QString& text, std::chrono::milliseconds duration);
  Q_INVOKABLE void show(const QString& text, int durationMs);
  Q_INVOKABLE void hide();

  // A call that shows `text` on this bar for the duration it is given; does nothing once the bar
  // is gone (the trailer launcher's "cannot open" takes one).
  std::function<void(std::chrono::milliseconds)> showing(QString text);

 signals:
  void changed();

 private:
  QString m_text;
  QTimer m_timer;
};

}  // namespace tarvio::ui
