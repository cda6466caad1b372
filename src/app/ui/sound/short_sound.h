#pragma once

#include <QUrl>

namespace tarvio::ui {

// One short sample that can be restarted at will (a focus tick).
class ShortSound {
 public:
  virtual ~ShortSound() = default;
  // Sets the sample at volume 1.0, stopping (not releasing) at its end; false when it cannot.
  virtual bool load(const QUrl& source) = 0;
  // Stops, seeks to the start and plays; false on failure.
  virtual bool restart() = 0;
};

}  // namespace tarvio::ui
