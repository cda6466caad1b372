#pragma once

#include <QCoro/QCoroFwd>

#include <QPointer>
#include <QString>

#include "data/records/app_update_manifest.h"
#include "settings/update_check_result.h"

class QQuickWindow;

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::settings {

class TvOtaUpdateDialogViewModel;

// Opens the update dialog modally over `window`, made in the QML context of `creator` (the QML-made
// object that asks), and completes once it has closed (at once when it cannot open there). `opened`
// (optional) is told the dialog's state once it is open, so its opener can close it early; the
// state goes with the dialog.
QCoro::Task<void> showTvOtaUpdateDialog(QQuickWindow* window, QObject* creator,
                                        support::state::ProviderContainer& container,
                                        UpdateCheckResult result, data::AppUpdateManifest manifest,
                                        QString deviceLabel,
                                        QPointer<TvOtaUpdateDialogViewModel>* opened = nullptr);

}  // namespace tarvio::settings
