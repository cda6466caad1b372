#pragma once

#include "data/records/parental_config.h"

namespace tarvio::frame {

// The signed-in account's parental settings as the screens and gates see them. Starts loading
// with the defaults; a failed read leaves the defaults with loadFailed set.
struct ParentalConfigState {
  data::ParentalConfig config{};
  bool isLoading = true;
  bool loadFailed = false;

  bool operator==(const ParentalConfigState&) const = default;
};

}  // namespace tarvio::frame
