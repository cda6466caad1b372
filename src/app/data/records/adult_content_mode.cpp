/*
 * Converts the adult content mode to and from its stored name, with hide as the answer for
 * whatever is not recognised.
 */
#include "data/records/adult_content_mode.h"

namespace tarvio::data {

std::string_view adultContentModeName(AdultContentMode mode) {
  return mode == AdultContentMode::pin ? "pin" : "hide";
}

AdultContentMode adultContentModeFromDb(std::optional<std::string_view> text) {
  // An empty optional never equals a text, so none needs no separate test.
  return text == "pin" ? AdultContentMode::pin : AdultContentMode::hide;
}

}  // namespace tarvio::data
