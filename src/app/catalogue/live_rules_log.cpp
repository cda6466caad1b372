/*
 * Defines the logging category; Qt filter rules match it as "LiveChannelGroups".
 */
#include "catalogue/live_rules_log.h"

namespace tarvio::catalogue {

Q_LOGGING_CATEGORY(lcLiveRules, "LiveChannelGroups")

}  // namespace tarvio::catalogue
