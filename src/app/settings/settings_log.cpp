/*
 * Defines the lcParental logging category under the name "Parental".
 */
#include "settings/settings_log.h"

namespace tarvio::settings {

Q_LOGGING_CATEGORY(lcParental, "Parental")

}  // namespace tarvio::settings
