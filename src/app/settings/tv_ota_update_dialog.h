#pragma once

#include <QCoro/QCoroFwd>

#include <QPointer>
#include <QString>

#include "data/records/app_update_manifest.h"
#include "settings/update_check_result.h"

class QQuickItem;

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::settings {

class TvOtaUpdateDialogViewModel;

// Opens the update dialog modally over the window of `context` and completes once it has closed
// (at once when it cannot open there). `opened` (optional) is told the dialog's state once it is
// open, so its opener can close it early; the state goes with the dialog.
QCoro::Task<void> showTvOtaUpdateDialog(QQuickItem* context,
                                        support::state::ProviderContainer& container,
                                        UpdateCheckResult result, data::AppUpdateManifest manifest,
                                        QString deviceLabel,
                                        QPointer<TvOtaUpdateDialogViewModel>* opened = nullptr);

}  // namespace tarvio::settings
