/*
 * Serves PIN requests by creating a fresh dialog for each, opening it and suspending until
 * answered is emitted. Three paths emit that signal: the dialog finishing, the host being
 * destroyed and the presenter's destructor. The last two send an invalid value, which ask() turns
 * into none.
 */
#include "ui/controls/qml_pin_entry_presenter.h"

#include <memory>
#include <utility>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <QJSValue>
#include <QQuickWindow>

#include "ui/controls/qml_dialog_maker.h"

namespace tarvio::ui {

QmlPinEntryPresenter::QmlPinEntryPresenter(QQuickItem* host, QObject* parent)
    : QObject(parent), m_host(host) {
  if (host) connect(host, &QObject::destroyed, this, [this] { hostGone(); });
  PinEntryDialogs::setPresenter(
      [self = QPointer<QmlPinEntryPresenter>(this)](
          PinEntryDialogs::Request request) -> QCoro::Task<std::optional<QString>> {
        // The installed function holds only a QPointer, so it does not keep the presenter alive.
        if (!self) co_return std::nullopt;
        auto asking = self->ask(std::move(request));
        std::optional<QString> pin = co_await std::move(asking);
        co_return pin;
      });
}

QmlPinEntryPresenter::~QmlPinEntryPresenter() {
  PinEntryDialogs::setPresenter({});
  // Set before answered is emitted, because ask() checks it on resuming and then leaves the focus
  // alone.
  m_ending = true;
  if (m_open) emit answered(QVariant());
}

void QmlPinEntryPresenter::hostGone() {
  // Cleared before answering, so that ask() finds no host and skips the focus restore.
  m_host.clear();
  if (m_open) emit answered(QVariant());
}

void QmlPinEntryPresenter::onFinished(const QVariant& pin) { emit answered(pin); }

QCoro::Task<std::optional<QString>> QmlPinEntryPresenter::ask(PinEntryDialogs::Request request) {
  // No co_await lies between this check and m_open = true, so a second request cannot slip in at a
  // suspension.
  if (m_open || !m_host) co_return std::nullopt;
  std::unique_ptr<QObject> popup = makeQmlDialog(m_host, kDialog);
  if (!popup) co_return std::nullopt;
  popup->setProperty("title", request.title);
  popup->setProperty("subtitle", request.prompt);
  popup->setProperty("confirmPin", request.confirmPin);
  connect(popup.get(), SIGNAL(finished(QVariant)), this, SLOT(onFinished(QVariant)));
  // The focus goes back where it was once the dialog is gone, so the remote is not stranded.
  QQuickWindow* window = m_host->window();
  QPointer<QQuickItem> previous = window ? window->activeFocusItem() : nullptr;
  m_open = true;
  m_dialog = popup.get();
  QMetaObject::invokeMethod(popup.get(), "open");
  const QVariant reply = co_await qCoro(this, &QmlPinEntryPresenter::answered);
  m_open = false;
  if (!m_ending && m_host && previous && previous->isVisible()) {
    previous->forceActiveFocus(Qt::PopupFocusReason);
  }
  QVariant value = reply;
  if (value.canConvert<QJSValue>()) value = value.value<QJSValue>().toVariant();
  // Undefined or null means closed without a PIN. A PIN stays text throughout, so "0420" keeps its
  // leading zero.
  if (!value.isValid() || value.isNull()) co_return std::nullopt;
  const QString pin = value.toString();
  if (pin.isEmpty()) co_return std::nullopt;
  co_return pin;
}

}  // namespace tarvio::ui
