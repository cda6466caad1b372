/*
 * Works out which language a detail screen names for a plot, and the Romanian label for it. Both
 * are derived on demand from the plot, the requested language and usedFallback, so a change to
 * these fields shows at the next call.
 */
#include "catalogue/resolved_metadata.h"

#include "catalogue/metadata_plot_heuristics.h"

namespace tarvio::catalogue {

using data::MetadataLanguage;

ResolvedMetadata ResolvedMetadata::empty(MetadataLanguage language) {
  return ResolvedMetadata{.language = language};
}

MetadataLanguage ResolvedMetadata::displayLanguage() const {
  return MetadataPlotHeuristics::isEnglishPlotForRomanianRequest(plot, usedFallback)
             ? MetadataLanguage::english
             : language;
}

std::string ResolvedMetadata::displayLanguageLabel() const {
  const MetadataLanguage shown = displayLanguage();
  // Must come before the switch, which would give plain "Engleză" and hide that Romanian was asked
  // for.
  if (shown == MetadataLanguage::english && language == MetadataLanguage::romanian) {
    return "Engleză (fără traducere RO)";
  }
  switch (shown) {
    case MetadataLanguage::romanian:
      return "Română";
    case MetadataLanguage::english:
      return "Engleză";
    case MetadataLanguage::automatic:
      return "Auto";
  }
  return "Auto";
}

}  // namespace tarvio::catalogue
