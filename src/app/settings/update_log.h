#pragma once

#include <QLoggingCategory>

// The update check, downloads and start-up hooks: the developer log's "AppUpdate".
Q_DECLARE_LOGGING_CATEGORY(lcAppUpdate)
