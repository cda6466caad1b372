/*
 * Defines the logging categories declared in the header, so each has one definition.
 */
#include "data/operator_log.h"

namespace tarvio::data {

Q_LOGGING_CATEGORY(lcOperatorSettings, "OperatorSettings")
Q_LOGGING_CATEGORY(lcOperatorAnswers, "OperatorAnswers")
Q_LOGGING_CATEGORY(lcTopContent, "TopContent")

}  // namespace tarvio::data
