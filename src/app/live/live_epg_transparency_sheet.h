#pragma once

#include <functional>

#include "ui/controls/tv_sheet_host.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::live {

// Opens the guide transparency sheet over the live player: the preview starts with the stored
// percentages; "Aplică" stores them, ends the preview and closes the sheet; every other way the
// sheet closes ends the preview too. `done` hears whether the values were applied.
ui::TvSheetHandle showLiveEpgTransparencySheet(support::state::ProviderContainer& container,
                                               ui::TvSheetHost& host, double windowWidth,
                                               double windowHeight,
                                               std::function<void(bool applied)> done);

}  // namespace tarvio::live
