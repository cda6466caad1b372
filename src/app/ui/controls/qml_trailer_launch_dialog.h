#pragma once

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>

namespace tarvio::ui {

// The trailer launch question over a TrailerLaunchDialog the caller created on its window; its
// ask() is the confirmation a trailer launch awaits.
class QmlTrailerLaunchDialog : public QObject {
  Q_OBJECT

 public:
  explicit QmlTrailerLaunchDialog(QObject* popup, QObject* parent = nullptr);

  // True only for "Da"; focus goes back where it was.
  QCoro::Task<bool> ask();
  // The question goes unanswered (its opener went, and the popup's own handlers may have gone
  // with the opener's QML context): ask() ends with false.
  void cancel() { emit answered(false); }

 signals:
  void answered(bool yes);

 private slots:
  void onFinished(bool yes);

 private:
  QPointer<QObject> m_popup;
};

}  // namespace tarvio::ui
