#pragma once

#include <QLoggingCategory>

namespace tarvio::radio {

// The radio directory, its cache and the radio library.
Q_DECLARE_LOGGING_CATEGORY(lcRadio)

}  // namespace tarvio::radio
