/*
 * Asks a yes/no question through a QML popup and awaits the reply. The popup's finished signal and
 * cancel() both end in answered, the one signal ask() waits for, so either resumes it.
 */
#include "ui/controls/qml_trailer_launch_dialog.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <QQuickItem>
#include <QQuickWindow>

namespace tarvio::ui {

QmlTrailerLaunchDialog::QmlTrailerLaunchDialog(QObject* popup, QObject* parent)
    : QObject(parent), m_popup(popup) {
  if (m_popup) connect(m_popup, SIGNAL(finished(bool)), this, SLOT(onFinished(bool)));
}

void QmlTrailerLaunchDialog::onFinished(bool yes) { emit answered(yes); }

QCoro::Task<bool> QmlTrailerLaunchDialog::ask() {
  if (!m_popup) co_return false;
  auto* placed = m_popup->property("parent").value<QQuickItem*>();
  // Taken before the popup opens and moves the focus; a QPointer, since the item may go meanwhile.
  QPointer<QQuickItem> previous =
      placed && placed->window() ? placed->window()->activeFocusItem() : nullptr;
  QMetaObject::invokeMethod(m_popup, "open");
  const bool yes = co_await qCoro(this, &QmlTrailerLaunchDialog::answered);
  if (previous && previous->isVisible()) previous->forceActiveFocus(Qt::PopupFocusReason);
  co_return yes;
}

}  // namespace tarvio::ui
