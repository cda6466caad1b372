/*
 * Turns the free genre text of a title into canonical genre ids. The text is split into tokens,
 * each token is folded and compared with the folded synonyms, and the distinct ids are gathered;
 * the primary genre is then picked by display order instead of text order. The tables are built on
 * first use and stay constant, while matchId also fills a memo without a lock, which ties it and
 * its callers to one thread.
 */
#include "catalogue/genre_catalog.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include <QString>

#include "support/text/text_functions.h"

namespace tarvio::catalogue {

using support::text::trimmed;

namespace {

// The pointers refer to string literals, which live as long as the program, so FoldedSynonym can
// share an id pointer without owning it.
struct GenreEntry {
  const char* id;
  const char* label;
  std::vector<const char*> synonyms;
};

// Catalogue order: it decides which entry a whole-word match falls to.
const std::vector<GenreEntry>& entries() {
  // Both sides of a comparison are folded, so spellings with and without diacritics, such as
  // "groază" and "groaza", come out equal. Moving an entry can change the result of a token that
  // holds synonyms of two entries.
  static const std::vector<GenreEntry> table{
      {"horror", "Horror", {"horror", "groază", "groaza", "terifiant", "slasher", "supranatural"}},
      {"action", "Acțiune", {"action", "actiune", "acțiune"}},
      {"comedy", "Comedie", {"comedy", "comedie", "komödie", "komodie", "commedia"}},
      {"drama", "Dramă", {"drama", "dramă", "dramma"}},
      {"sf",
       "SF",
       {"sci-fi", "scifi", "science fiction", "sci-fi & fantasy", "fantasy", "fantezie", "sf"}},
      {"family", "Familie", {"family", "kids", "children", "familie", "copii"}},
      {"animation", "Animație", {"animation", "animație", "anime", "desene", "cartoon"}},
      {"documentary", "Documentar", {"documentary", "documentar", "dokumentarfilm"}},
      {"thriller", "Thriller", {"thriller", "mister", "mystery"}},
      {"romance", "Romantic", {"romance", "romantic", "dragoste", "romcom", "liebesfilm"}},
      {"adventure", "Aventură", {"adventure", "aventură", "aventura"}},
      {"crime", "Crime", {"crime", "crimă", "crima"}},
      {"police", "Polițiste", {"police", "politist", "polițist", "detective", "investigation"}},
      {"music", "Muzică", {"music", "muzică", "muzica", "musik"}},
      {"sport", "Sport", {"sport", "sports", "fotbal", "football", "nba", "f1"}},
      {"history", "Istoric", {"history", "istoric", "war", "razboi", "război"}},
      {"western", "Western", {"western"}},
      {"telenovela",
       "Telenovele",
       {"telenovela", "telenovele", "telenovelas", "novela", "telenovel"}},
      {"martial_arts",
       "Martial Arts",
       {"martial arts", "martial", "kung fu", "wuxia", "arte martiale"}},
      {"superhero",
       "Super Eroi",
       {"superhero", "super hero", "super-hero", "super eroi", "supereroi", "marvel", "dc comics"}},
      {"concert", "Concerte", {"concert", "concerte", "live concert"}},
      {"psychological",
       "Psihologic",
       {"psychological", "psihologic", "psychologic", "psychologique"}},
      {"suspans", "Suspans", {"suspans", "suspens", "suspense"}},
      {"musical", "Muzical", {"musical", "muzical", "musicale"}},
      {"biography", "Biografie", {"biography", "biografic", "biopic", "biografie"}},
      {"apocalyptic",
       "Apocaliptic",
       {"apocalyptic", "apocaliptic", "post apocalyptic", "post-apocalyptic", "apocalypse"}},
      {"kdrama",
       "K-Drama",
       {"k-drama", "kdrama", "korean drama", "korean", "coreea", "coreean", "k drama"}},
      {"miniseries",
       "Miniserii",
       {"miniserie", "miniserii", "miniseries", "mini-series", "mini series", "limited series"}},
  };
  return table;
}

struct FoldedSynonym {
  std::string folded;
  const char* id;
};

// Every synonym folded once, in catalogue order.
const std::vector<FoldedSynonym>& foldedSynonyms() {
  // Filled once by the lambda and constant afterwards. matchId walks it up to twice per new token
  // and takes the first hit, so it must keep the order of entries.
  static const std::vector<FoldedSynonym> list = [] {
    std::vector<FoldedSynonym> out;
    for (const auto& entry : entries()) {
      for (const char* synonym : entry.synonyms)
        out.push_back({GenreCatalog::_fold(synonym), entry.id});
    }
    return out;
  }();
  return list;
}

// Capital letters need no test because the token is already folded. The bytes of letters outside
// a-z count as an edge.
bool isAsciiWordChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The synonym stands in the token with no letter a-z or digit touching either end.
bool containsWholeWord(std::string_view token, std::string_view word) {
  // The search goes on after a rejected hit, as a later one may stand free: for "crime" in "crimea
  // crime" the hit at 0 fails on the "a" behind it, and the hit at 7 succeeds.
  for (std::size_t at = token.find(word); at != std::string_view::npos;
       at = token.find(word, at + 1)) {
    const bool startOk = at == 0 || !isAsciiWordChar(token[at - 1]);
    const std::size_t end = at + word.size();
    const bool endOk = end == token.size() || !isAsciiWordChar(token[end]);
    if (startOk && endOk) return true;
  }
  return false;
}

}  // namespace

// Holds the same 28 ids as entries, in another order. An id left out here could still be matched
// but would never become a primary genre.
const std::vector<std::string>& GenreCatalog::displayCanonicalIds() {
  static const std::vector<std::string> ids{
      "action",        "comedy",      "drama",      "thriller",  "horror",       "sf",
      "romance",       "family",      "animation",  "adventure", "crime",        "police",
      "documentary",   "western",     "telenovela", "history",   "biography",    "suspans",
      "psychological", "music",       "musical",    "sport",     "martial_arts", "superhero",
      "concert",       "apocalyptic", "kdrama",     "miniseries"};
  return ids;
}

std::string GenreCatalog::label(std::string_view id) {
  for (const auto& entry : entries()) {
    if (id == entry.id) return entry.label;
  }
  return std::string(id);
}

std::string GenreCatalog::_fold(std::string_view text) {
  // Lower-casing comes first, so the letter table needs small letters only: "Ș" becomes "ș" and
  // then "s".
  QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower();
  // The Romanian s and t are listed with a comma and with a cedilla below, because texts use both
  // forms.
  static const std::array<std::pair<QChar, QChar>, 10> kLetters{{
      {QChar(0x0103), u'a'},  // ă
      {QChar(0x00E2), u'a'},  // â
      {QChar(0x00EE), u'i'},  // î
      {QChar(0x0219), u's'},  // ș
      {QChar(0x015F), u's'},  // ş
      {QChar(0x021B), u't'},  // ț
      {QChar(0x0163), u't'},  // ţ
      {QChar(0x00F6), u'o'},  // ö
      {QChar(0x00FC), u'u'},  // ü
      {QChar(0x00E4), u'a'},  // ä
  }};
  for (const auto& [from, to] : kLetters) s.replace(from, to);
  return s.toStdString();
}

std::vector<std::string> GenreCatalog::tokensFrom(std::string_view raw) {
  std::vector<std::string> tokens;
  std::size_t start = 0;
  const auto isSeparator = [](char c) { return c == ',' || c == '/' || c == '|' || c == ';'; };
  // Runs one step past the end so that the end of the text closes the last piece as a separator
  // would: "Action, Drama" yields "Action" at i = 6 and "Drama" at i = 13.
  for (std::size_t i = 0; i <= raw.size(); ++i) {
    if (i < raw.size() && !isSeparator(raw[i])) continue;
    const std::string piece = trimmed(raw.substr(start, i - start));
    if (!piece.empty()) tokens.push_back(piece);
    start = i + 1;
  }
  return tokens;
}

std::optional<std::string> GenreCatalog::matchId(std::string_view token) {
  // Panels repeat a few dozen genre texts across thousands of titles: remember each answer.
  static std::unordered_map<std::string, std::optional<std::string>> known;
  // The key is the token as written, so a known text is answered without folding; "Drama" and
  // "drama" take an entry each.
  const std::string key(token);
  if (const auto it = known.find(key); it != known.end()) return it->second;

  const std::string folded = _fold(token);
  std::optional<std::string> id;
  if (!folded.empty()) {
    // Equality is tried over the whole table first. With the whole-word search alone, "korean
    // drama" would fall to drama, which stands before kdrama.
    for (const auto& synonym : foldedSynonyms()) {
      if (synonym.folded == folded) {
        id = synonym.id;
        break;
      }
    }
    if (!id) {
      for (const auto& synonym : foldedSynonyms()) {
        // Short synonyms such as "sf", "war" and "nba" count only when they are the whole token.
        // The length is in bytes of the folded text.
        if (synonym.folded.size() <= 3) continue;
        if (containsWholeWord(folded, synonym.folded)) {
          id = synonym.id;
          break;
        }
      }
    }
  }
  // Tokens without a genre are remembered too. At 4096 entries the memo stops growing, and further
  // new tokens are worked out on each call.
  if (known.size() < 4096) known.emplace(key, id);
  return id;
}

std::vector<std::string> GenreCatalog::idsFromRaw(std::string_view raw) {
  std::vector<std::string> ids;
  for (const auto& token : tokensFrom(raw)) {
    auto id = matchId(token);
    // Different spellings of one genre collapse here: "Action/Acțiune, Horror" gives action and
    // horror.
    if (id && std::find(ids.begin(), ids.end(), *id) == ids.end()) ids.push_back(std::move(*id));
  }
  return ids;
}

std::optional<std::string> GenreCatalog::_primaryFromGenreRaw(std::string_view raw) {
  if (trimmed(raw).empty()) return std::nullopt;
  const auto ids = idsFromRaw(raw);
  // The outer loop runs over the display order, so "Horror, Comedy" gives comedy, which is listed
  // before horror.
  for (const auto& id : displayCanonicalIds()) {
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return id;
  }
  return std::nullopt;
}

// Searches the whole text without splitting it, and accepts a hit inside a longer word, so
// "newsreel" counts through "news". The words compared must be written in folded form.
bool GenreCatalog::isRealityOrTalkGenre(std::string_view raw) {
  const std::string folded = _fold(raw);
  for (const char* word : {"reality", "talk show", "game show", "news"}) {
    if (folded.find(word) != std::string::npos) return true;
  }
  return false;
}

}  // namespace tarvio::catalogue
