#pragma once

#include <QtQml/qqmlregistration.h>

#include "vod/vod_catalogue_screen_view_model.h"

namespace tarvio::vod {

// The movie catalogue screen ("/movies") over the movie providers.
class MoviesScreenViewModel : public tarvio::vod::VodCatalogueScreenViewModel {
  Q_OBJECT
  QML_ELEMENT

 public:
  // On the frame's container and the standard runtime.
  explicit MoviesScreenViewModel(QObject* parent = nullptr);
  MoviesScreenViewModel(Environment environment, QObject* parent = nullptr);
};

}  // namespace tarvio::vod
