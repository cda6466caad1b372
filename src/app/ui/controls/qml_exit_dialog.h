#pragma once

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QVariant>

#include "ui/controls/exit_confirmation.h"

namespace tarvio::ui {

// The exit question over an ExitConfirmDialog the caller created on its window.
class QmlExitDialog : public QObject, public ExitConfirmation::Dialog {
  Q_OBJECT

 public:
  explicit QmlExitDialog(QObject* popup, QObject* parent = nullptr);

  QCoro::Task<std::optional<ExitConfirmation::Answer>> ask() override;

 signals:
  void answered(const QVariant& answer);

 private slots:
  void onFinished(const QVariant& answer);

 private:
  QPointer<QObject> m_popup;
};

}  // namespace tarvio::ui
