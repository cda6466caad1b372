#pragma once

#include <memory>

#include <QVariantMap>

#include "home/cosmic_cover_list_model.h"

namespace tarvio::test_panel {
class TestPanel;
}

namespace tarvio::shot {

// The cover models of the `cosmic` scene: the panel's movies with their pattern pictures and
// its first channels, the first one most watched.
struct CosmicSceneData {
  home::CosmicCoverListModel movies;
  home::CosmicCoverListModel channels;
};

// Fills the models from the (started) panel and hands them to the scene's initial properties.
std::unique_ptr<CosmicSceneData> makeCosmicScene(test_panel::TestPanel& panel,
                                                 QVariantMap& initial);

}  // namespace tarvio::shot
