#pragma once

#include <QLoggingCategory>

namespace tarvio::catalogue {

// Plot and genre lookups (cache, panel texts, TV show and movie databases).
Q_DECLARE_LOGGING_CATEGORY(lcMetadata)
// The operator panel's top content, trailer keys and skip-intro catalogue.
Q_DECLARE_LOGGING_CATEGORY(lcOperatorContent)
// The home genre rows.
Q_DECLARE_LOGGING_CATEGORY(lcHomeGenres)

}  // namespace tarvio::catalogue
