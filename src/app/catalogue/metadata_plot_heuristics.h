#pragma once

#include <string_view>

namespace tarvio::catalogue {

// Guesses whether a plot is English or Romanian from a few common words and the Romanian
// letters, so that a Romanian request does not settle for an English text.
class MetadataPlotHeuristics {
 public:
  // At least 12 characters (trimmed) and two of thirteen common English words.
  static bool looksEnglish(std::string_view text);
  // Not English, and a Romanian letter (comma-below ș and ț, not the cedilla forms) or one of
  // ten common Romanian words.
  static bool looksRomanian(std::string_view text);
  static bool isEnglishPlotForRomanianRequest(std::string_view text, bool usedFallback);
};

}  // namespace tarvio::catalogue
