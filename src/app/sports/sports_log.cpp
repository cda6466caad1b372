/*
 * Defines the Qt logging category `lcSportHub` under the name "SportHub".
 */
#include "sports/sports_log.h"

namespace tarvio::sports {

Q_LOGGING_CATEGORY(lcSportHub, "SportHub")

}  // namespace tarvio::sports
