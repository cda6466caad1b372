/*
 * Passes the name straight to the shared text helper and keeps no state.
 */
#include "ui/controls/tv_display_name.h"

#include "support/text/text_functions.h"

namespace tarvio::ui {

QString TvDisplayName::line(const QString& name) { return support::text::displayLine(name); }

}  // namespace tarvio::ui
