/*
 * Defines the programme guide's logging category, filtered in Qt as "EPG".
 */
#include "data/epg_log.h"

namespace tarvio::data {

Q_LOGGING_CATEGORY(lcEpg, "EPG")

}  // namespace tarvio::data
