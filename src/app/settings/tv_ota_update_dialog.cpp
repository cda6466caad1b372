#include "settings/tv_ota_update_dialog.h"

#include <memory>
#include <utility>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

#include "settings/tv_ota_update_dialog_view_model.h"
#include "ui/controls/qml_dialog_maker.h"

namespace tarvio::settings {

namespace {

constexpr const char* kDialog = "qrc:/Tarvio/Settings/TvOtaUpdateDialog.qml";

// Deleted later: the dialog and its state may be inside their own signals when it ends.
struct LaterDelete {
  void operator()(QObject* object) const { object->deleteLater(); }
};

}  // namespace

QCoro::Task<void> showTvOtaUpdateDialog(QQuickWindow* window, QObject* creator,
                                        support::state::ProviderContainer& container,
                                        UpdateCheckResult result, data::AppUpdateManifest manifest,
                                        QString deviceLabel,
                                        QPointer<TvOtaUpdateDialogViewModel>* opened) {
  std::unique_ptr<QObject, LaterDelete> popup(
      ui::makeQmlDialog(window, creator, kDialog).release());
  if (!popup) co_return;
  std::unique_ptr<TvOtaUpdateDialogViewModel, LaterDelete> model(new TvOtaUpdateDialogViewModel(
      container, std::move(result), std::move(manifest), std::move(deviceLabel)));
  // The focus goes back where it was once the dialog is gone, so the remote is not stranded.
  QPointer<QQuickItem> previous = window->activeFocusItem();
  popup->setProperty("model", QVariant::fromValue(model.get()));
  if (opened != nullptr) *opened = model.get();
  QMetaObject::invokeMethod(popup.get(), "open");
  co_await qCoro(model.get(), &TvOtaUpdateDialogViewModel::closed);
  if (model->openerGone()) co_return;  // its items may be half gone
  if (previous && previous->isVisible()) previous->forceActiveFocus(Qt::PopupFocusReason);
}

}  // namespace tarvio::settings
