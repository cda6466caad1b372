/*
 * Defines the lcRadio category, letting log filter rules match "tarvio.radio".
 */
#include "radio/radio_log.h"

namespace tarvio::radio {

Q_LOGGING_CATEGORY(lcRadio, "tarvio.radio")

}  // namespace tarvio::radio
