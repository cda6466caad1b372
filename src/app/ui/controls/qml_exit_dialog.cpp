/*
 * Turns a QML popup's closing signal into an awaitable answer. ask() opens the popup and suspends;
 * onFinished() re-emits the reply as answered, which resumes it to restore the focus and unpack
 * the reply.
 */
#include "ui/controls/qml_exit_dialog.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <QJSValue>
#include <QQuickItem>
#include <QQuickWindow>

namespace tarvio::ui {

QmlExitDialog::QmlExitDialog(QObject* popup, QObject* parent) : QObject(parent), m_popup(popup) {
  // The popup is known only as a QObject, so its signal is looked up by name at run time.
  if (m_popup) connect(m_popup, SIGNAL(finished(QVariant)), this, SLOT(onFinished(QVariant)));
}

void QmlExitDialog::onFinished(const QVariant& answer) { emit answered(answer); }

QCoro::Task<std::optional<ExitConfirmation::Answer>> QmlExitDialog::ask() {
  if (!m_popup) co_return std::nullopt;
  // The focus goes back where it was once the question is gone, so the remote is not stranded.
  auto* placed = m_popup->property("parent").value<QQuickItem*>();
  // A QPointer, since the item may be destroyed while the question is open.
  QPointer<QQuickItem> previous =
      placed && placed->window() ? placed->window()->activeFocusItem() : nullptr;
  QMetaObject::invokeMethod(m_popup, "open");
  const QVariant reply = co_await qCoro(this, &QmlExitDialog::answered);
  if (previous && previous->isVisible()) previous->forceActiveFocus(Qt::PopupFocusReason);
  QVariant value = reply;
  if (value.canConvert<QJSValue>()) value = value.value<QJSValue>().toVariant();
  const QVariantMap map = value.toMap();
  // An undefined or null reply converts to an empty map, meaning no answer; in a non-empty map a
  // missing key reads as false.
  if (map.isEmpty()) co_return std::nullopt;
  co_return ExitConfirmation::Answer{map.value(QStringLiteral("yes")).toBool(),
                                     map.value(QStringLiteral("dontAskAgain")).toBool()};
}

}  // namespace tarvio::ui
