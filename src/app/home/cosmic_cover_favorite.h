#pragma once

#include <functional>

#include <QCoro/QCoroFwd>

#include "home/cosmic_cover_item.h"
#include "ui/strings/app_strings.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::home {

// The context-menu key on a cinematic cover: toggles the channel's, movie's or series' favourite
// and, while the asking screen is still shown, says which way it went. A failing toggle ends
// without a message.
QCoro::Task<void> toggleCosmicCoverFavorite(support::state::ProviderContainer& container,
                                            CosmicCoverItem item, ui::AppStrings strings,
                                            std::function<bool()> stillShown);

// "Added to favorites" or "Removed from favorites" in the UI language, shown for 2 s.
void showCosmicFavoriteSnack(const ui::AppStrings& strings, bool added);
inline constexpr int kCosmicFavoriteSnackMs = 2000;

}  // namespace tarvio::home
