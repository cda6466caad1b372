/*
 * Defines the log category under which user-data sync messages are written.
 */
#include "settings/user_sync_log.h"

Q_LOGGING_CATEGORY(lcUserSync, "UserSync")
