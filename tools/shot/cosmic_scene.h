#pragma once

#include <memory>

#include <QVariantMap>

#include "home/cosmic_cover_list_model.h"
#include "home/cosmic_hero_stage_view_model.h"

namespace tarvio::test_panel {
class TestPanel;
}

namespace tarvio::shot {

// The models of the `cosmic` scene: the panel's movies with their pattern pictures, its first
// channels (the first one most watched) and the hero on the second movie.
struct CosmicSceneData {
  home::CosmicCoverListModel movies;
  home::CosmicCoverListModel channels;
  home::CosmicHeroStageViewModel hero;
};

// Fills the models from the (started) panel and hands them to the scene's initial properties.
std::unique_ptr<CosmicSceneData> makeCosmicScene(test_panel::TestPanel& panel,
                                                 QVariantMap& initial);

}  // namespace tarvio::shot
