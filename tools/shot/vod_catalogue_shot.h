#pragma once

#include <string>

#include <QString>

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::shot {

// `--scene movies` and `--scene series`: the catalogue over the signed-in program, in the
// layout `--vod-layout` names (grid or list), once its first category's titles are there.
bool isVodCatalogueScene(const QString& scene);
std::string vodCatalogueRoute(const QString& scene);
// Before the route opens: the account's grid/list choice. False with the reason on a bad name.
bool chooseVodLayout(support::state::ProviderContainer& container, const QString& layout,
                     QString* error);
// After it opened: waits for the selected category's titles; false with the reason without.
bool settleVodCatalogue(support::state::ProviderContainer& container, const QString& scene,
                        QString* error);

}  // namespace tarvio::shot
