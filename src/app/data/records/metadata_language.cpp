/*
 * Converts the metadata language to its stored text and back, with Romanian as the fallback in
 * both directions.
 */
#include "data/records/metadata_language.h"

namespace tarvio::data {

std::string_view metadataLanguageToDb(MetadataLanguage language) {
  switch (language) {
    case MetadataLanguage::english: return "en";
    case MetadataLanguage::automatic: return "auto";
    // Leaves the switch for the shared return below, which also gives a value outside the listed
    // members a defined result.
    case MetadataLanguage::romanian: break;
  }
  return "ro";
}

MetadataLanguage metadataLanguageFromDb(std::optional<std::string_view> text) {
  if (text == "en") return MetadataLanguage::english;
  if (text == "auto") return MetadataLanguage::automatic;
  return MetadataLanguage::romanian;
}

}  // namespace tarvio::data
