#pragma once

#include <QLoggingCategory>

// User-data sync: the developer log's "UserSync".
Q_DECLARE_LOGGING_CATEGORY(lcUserSync)
