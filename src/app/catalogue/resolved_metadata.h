#pragma once

#include <string>

#include "data/options/metadata_language.h"
#include "data/options/metadata_source.h"

namespace tarvio::catalogue {

// The plot and genre line a detail screen shows for one title, where they came from and in
// which language. The plot is outside text: it is shown as plain text, never as markup.
struct ResolvedMetadata {
  std::string plot{};
  std::string genre{};
  data::MetadataSource source = data::MetadataSource::original;
  data::MetadataLanguage language = data::MetadataLanguage::romanian;  // never automatic
  bool usedFallback = false;

  // Nothing found: no plot, no genre, source original.
  static ResolvedMetadata empty(data::MetadataLanguage language);

  // English when the plot is an English text for a Romanian request, else the language.
  data::MetadataLanguage displayLanguage() const;
  // The language line of the detail screens ("Română", "Engleză (fără traducere RO)", …).
  std::string displayLanguageLabel() const;

  bool operator==(const ResolvedMetadata&) const = default;
};

}  // namespace tarvio::catalogue
