/*
 * Defines the logging categories of the content clients, each with its output name.
 */
#include "catalogue/content_clients_log.h"

namespace tarvio::catalogue {

Q_LOGGING_CATEGORY(lcMetadata, "Metadata")
Q_LOGGING_CATEGORY(lcOperatorContent, "OperatorContent")
Q_LOGGING_CATEGORY(lcHomeGenres, "HomeGenres")

}  // namespace tarvio::catalogue
