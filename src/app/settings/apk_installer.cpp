/*
 * Answers an install request by throwing an AppUpdateException that carries kText.
 */
#include "settings/apk_installer.h"

#include "data/errors/app_update_exception.h"

namespace tarvio::settings {

void ApkInstaller::install(const QString&) { throw data::AppUpdateException(kText); }

}  // namespace tarvio::settings
