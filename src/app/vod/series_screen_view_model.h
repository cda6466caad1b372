#pragma once

#include <QtQml/qqmlregistration.h>

#include "vod/vod_catalogue_screen_view_model.h"

namespace tarvio::vod {

// The series catalogue screen ("/series") over the series providers.
class SeriesScreenViewModel : public tarvio::vod::VodCatalogueScreenViewModel {
  Q_OBJECT
  QML_ELEMENT

 public:
  // On the frame's container and the standard runtime.
  explicit SeriesScreenViewModel(QObject* parent = nullptr);
  SeriesScreenViewModel(Environment environment, QObject* parent = nullptr);
};

}  // namespace tarvio::vod
