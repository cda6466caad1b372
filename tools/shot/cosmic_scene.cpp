/*
 * Turns the test panel's catalogue into the cover lists and hero of a scene, then publishes them
 * as initial properties. The properties are raw pointers into the returned object, so the caller
 * must keep it for as long as the scene is shown.
 */
#include "cosmic_scene.h"

#include <algorithm>

#include "test_panel.h"
#include "test_pictures.h"

namespace tarvio::shot {

std::unique_ptr<CosmicSceneData> makeCosmicScene(test_panel::TestPanel& panel,
                                                 QVariantMap& initial) {
  using test_panel::TestPictures;
  auto data = std::make_unique<CosmicSceneData>();
  std::vector<home::CosmicCoverItem> movies;
  for (const auto& m : panel.catalogue().movies()) {
    data::VodStream movie;
    movie.streamId = m.streamId;
    movie.name = m.name;
    movie.streamIcon = panel.baseUrl() + TestPictures::patternPath(m.streamId);
    movies.push_back(home::CosmicMovieCover{movie});
  }
  std::vector<home::CosmicCoverItem> channels;
  const auto& all = panel.catalogue().channels();
  // At most eight channels are taken, so a panel with twelve shows the first eight; index 0 gets
  // trending position 0 and the others no rank.
  for (std::size_t i = 0; i < std::min<std::size_t>(all.size(), 8); ++i) {
    data::LiveStream stream;
    stream.streamId = all[i].streamId;
    stream.name = all[i].name;
    channels.push_back(home::CosmicLiveCover{
        stream, home::cardRankFromTrending(i == 0 ? std::optional<int>(0) : std::nullopt)});
  }
  // The hero needs a second movie; with fewer its inputs stay unset. This must come before the
  // list is moved into the model below.
  if (movies.size() > 1) {
    home::CosmicHeroMetadata metadata;
    metadata.title = QString::fromStdString(home::coverTitle(movies[1]));
    metadata.overview = QStringLiteral("A generated movie of the test panel, shown in the hero.");
    metadata.rating = QStringLiteral("7.5");
    metadata.releaseDate = QStringLiteral("2019");
    metadata.genre = QStringLiteral("Drama");
    data->hero.setInputs(
        {.mode = home::CosmicHeroMode::coverBackdrop, .focused = movies[1], .metadata = metadata});
  }
  data->movies.setItems(std::move(movies));
  data->channels.setItems(std::move(channels));
  initial.insert("movies", QVariant::fromValue(&data->movies));
  initial.insert("channels", QVariant::fromValue(&data->channels));
  initial.insert("hero", QVariant::fromValue(&data->hero));
  return data;
}

}  // namespace tarvio::shot
