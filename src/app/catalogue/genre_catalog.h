#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvio::catalogue {

// The fixed catalogue of canonical genres: ids, Romanian labels and the synonyms that panels
// write (in several languages). Rules over constant tables; UI thread only (matchId remembers
// its answers).
class GenreCatalog {
 public:
  // The ids in the order the home rows show them; it also decides a title's primary genre.
  static const std::vector<std::string>& displayCanonicalIds();
  // The label of an id; an unknown id comes back unchanged.
  static std::string label(std::string_view id);
  // The pieces of a genre text split at runs of , / | ; (trimmed, empty ones dropped).
  static std::vector<std::string> tokensFrom(std::string_view raw);
  // The canonical id of one token: first an exact synonym, then (catalogue order) a synonym of
  // more than three letters found as a whole word.
  static std::optional<std::string> matchId(std::string_view token);
  // The distinct ids of a genre text, in order of first appearance.
  static std::vector<std::string> idsFromRaw(std::string_view raw);
  // The first display-order id among the text's ids.
  static std::optional<std::string> _primaryFromGenreRaw(std::string_view raw);
  static bool isRealityOrTalkGenre(std::string_view raw);
  // Lower case with the Romanian and German letters reduced to plain ones; nothing else changes.
  static std::string _fold(std::string_view text);
};

}  // namespace tarvio::catalogue
