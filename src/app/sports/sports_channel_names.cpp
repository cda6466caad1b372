/*
 * Turns a provider's raw channel name into a display name and a key for comparing names. Leading
 * symbols, brackets and prefixes go first, in that order, because prefixes are recognised only at
 * the very start of the text. The rest is split into words, noise words are left out, and the
 * folded words form a lookup key. A hit in the table of known channels gives the display name;
 * otherwise the kept words are put in title case one by one.
 */
#include "sports/sports_channel_names.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include <QString>

#include "sports/sports_text_fold.h"
#include "support/text/text_functions.h"

namespace tarvio::sports {

namespace {

// Keys are lower-case with single blanks, the form in which normalizeSportsChannelName() builds
// its lookup key. A new key must also hold one of the leads in _lookupCanonicalDisplayName(), or
// the early exit there hides it. The views point at literals, so copied entries stay valid.
constexpr std::array<CanonicalSportsChannel, 27> kCanonical = {{
    {"antena 1", "Antena 1"},
    {"antena 2", "Antena 2"},
    {"antena 3", "Antena 3"},
    {"pro tv", "Pro TV"},
    {"fifa world cup 1", "FIFA World Cup 1 HD"},
    {"fifa world cup 2", "FIFA World Cup 2 HD"},
    {"fifa world cup 1 hd", "FIFA World Cup 1 HD"},
    {"fifa world cup 2 hd", "FIFA World Cup 2 HD"},
    {"digi sport 1", "Digi Sport 1"},
    {"digi sport 2", "Digi Sport 2"},
    {"digi sport 3", "Digi Sport 3"},
    {"digi sport 4", "Digi Sport 4"},
    {"prima sport 1", "Prima Sport 1"},
    {"prima sport 2", "Prima Sport 2"},
    {"prima sport 3", "Prima Sport 3"},
    {"prima sport 4", "Prima Sport 4"},
    {"prima sport 5", "Prima Sport 5"},
    {"orange sport 1", "Orange Sport 1"},
    {"orange sport 2", "Orange Sport 2"},
    {"orange sport 3", "Orange Sport 3"},
    {"orange sport 4", "Orange Sport 4"},
    {"eurosport romania", "Eurosport România"},
    {"eurosport românia", "Eurosport România"},
    {"eurosport 1 ro", "Eurosport 1 RO"},
    {"eurosport 2 ro", "Eurosport 2 RO"},
    {"tvr sport", "TVR Sport"},
    {"tvr 1", "TVR 1"},
}};

// Compared with a whole folded word: "H.265" folds to "h265" and is dropped, while "HD+" keeps its
// plus and stays.
constexpr std::array<std::string_view, 13> kNoiseWords = {"hd",   "fhd",    "uhd",    "4k",  "hevc",
                                                          "h264", "h265",   "backup", "qor", "test",
                                                          "raw",  "source", "stream"};

// No tag is the beginning of another, so their order doesn't matter to the first-match search.
constexpr std::array<std::string_view, 7> kQualityTags = {"hd",   "fhd",  "uhd", "4k",
                                                          "hevc", "h264", "h265"};

// "ro" also begins "romania", so a prefix counts only when its separator follows. For "Romania: X"
// the try with "ro" stops at the "m" and the search goes on to "romania".
constexpr std::array<std::string_view, 6> kPrefixes = {"ro",  "romania", "sport",
                                                       "qor", "backup",  "test"};

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `at` must not lie beyond the end, or the unsigned subtraction wraps. `word` must be lower-case
// already, since only the text is lowered.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (lower(text[at + i]) != word[i]) return false;
  }
  return true;
}

// Parentheses holding only blanks, and with `tags` at most one quality tag among them, each
// made one blank; left to right without looking at what a replacement left behind.
std::string blankParentheses(std::string_view text, bool tags) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '(') {
      std::size_t j = i + 1;
      while (j < text.size() && isSpace(text[j])) ++j;
      if (tags) {
        for (const auto tag : kQualityTags) {
          if (startsWithNoCase(text, j, tag)) {
            j += tag.size();
            break;
          }
        }
        while (j < text.size() && isSpace(text[j])) ++j;
      }
      // "(FHD)" becomes one blank. "(HD 1)" stops at the "1" and stays: its "(" is copied and the
      // scan goes on right after it, so a group nested inside is still found.
      if (j < text.size() && text[j] == ')') {
        out.push_back(' ');
        i = j + 1;
        continue;
      }
    }
    out.push_back(text[i]);
    ++i;
  }
  return out;
}

// White-space runs made one blank, the ends trimmed, in place.
void collapseAndTrim(std::string& text) {
  // Writing never overtakes reading, because a blank is written only after at least one was read.
  // A blank waits in `pending` until another character follows, which drops trailing ones; `out >
  // 0` drops leading ones.
  std::size_t out = 0;
  bool pending = false;
  for (const char c : text) {
    if (isSpace(c)) {
      pending = out > 0;
      continue;
    }
    if (pending) text[out++] = ' ';
    pending = false;
    text[out++] = c;
  }
  text.resize(out);
}

// A leading prefix word followed by optional blanks, ":" and optional blanks (the "|" is a blank
// by now); then a leading prefix word followed by a blank.
std::string_view withoutPrefixes(std::string_view text) {
  for (const auto prefix : kPrefixes) {
    if (!startsWithNoCase(text, 0, prefix)) continue;
    std::size_t j = prefix.size();
    while (j < text.size() && isSpace(text[j])) ++j;
    if (j < text.size() && text[j] == ':') {
      ++j;
      while (j < text.size() && isSpace(text[j])) ++j;
      text.remove_prefix(j);
      break;
    }
  }
  // Runs on what the first loop left, so "RO: backup Digi Sport 1" loses both prefixes. A name
  // that is just a prefix, such as "Sport", has no blank after it and is kept.
  for (const auto prefix : kPrefixes) {
    if (!startsWithNoCase(text, 0, prefix)) continue;
    std::size_t j = prefix.size();
    if (j >= text.size() || !isSpace(text[j])) continue;
    while (j < text.size() && isSpace(text[j])) ++j;
    text.remove_prefix(j);
    break;
  }
  return text;
}

// foldedAsciiAt with the plain ASCII case handled here.
char foldedAt(std::string_view text, std::size_t& at) {
  const char c = text[at];
  // An ASCII byte moves `at` by one and keeps its case, which _titleWord() needs to recognise
  // capitals. The result 0 means neither a letter nor a digit.
  if (static_cast<unsigned char>(c) >= 0x80) return foldedAsciiAt(text, at);
  ++at;
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : 0;
}

// The word's folded letters and digits, lower-cased, with its "+", into `out`.
void foldedWord(std::string_view word, std::string& out) {
  out.clear();
  for (std::size_t at = 0; at < word.size();) {
    if (word[at] == '+') {
      out.push_back('+');
      ++at;
      continue;
    }
    if (const char c = foldedAt(word, at)) out.push_back(lower(c));
  }
}

// Characters, not bytes: "românia" is as long as "romania".
std::size_t codePoints(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx; counting the other bytes counts the
    // characters.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

bool isNoise(std::string_view stripped) {
  return std::find(kNoiseWords.begin(), kNoiseWords.end(), stripped) != kNoiseWords.end();
}

}  // namespace

bool sportsTextHasToken(std::string_view text, std::string_view token) {
  const std::size_t n = token.size();
  // The search goes on after a hit inside a longer word: in "tvr 10 tvr 1" the first "tvr 1" is
  // followed by "0", and the second one counts.
  for (auto at = text.find(token); at != std::string_view::npos; at = text.find(token, at + 1)) {
    const bool starts = at == 0 || text[at - 1] == ' ';
    const bool ends = at + n == text.size() || text[at + n] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

const std::vector<CanonicalSportsChannel>& canonicalRomanianSports() {
  static const std::vector<CanonicalSportsChannel> table(kCanonical.begin(), kCanonical.end());
  return table;
}

const std::vector<CanonicalSportsChannel>& _canonicalRomanianSportsByLength() {
  static const std::vector<CanonicalSportsChannel> byLength = [] {
    std::vector<CanonicalSportsChannel> out(kCanonical.begin(), kCanonical.end());
    // Longest first lets the more specific name win when a key holds several: "antena 1 eurosport
    // 1 ro" finds "eurosport 1 ro" before "antena 1". The stable sort keeps ties in table order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
      return codePoints(a.key) > codePoints(b.key);
    });
    return out;
  }();
  return byLength;
}

std::string_view _lookupCanonicalDisplayName(std::string_view key) {
  if (key.empty()) return {};
  // Every table key holds one of these: a key without any finds nothing.
  constexpr std::array<std::string_view, 8> kLeads = {"antena", "pro tv", "fifa",      "digi",
                                                      "prima",  "orange", "eurosport", "tvr"};
  if (std::none_of(kLeads.begin(), kLeads.end(),
                   [&](auto lead) { return key.find(lead) != std::string_view::npos; }))
    return {};
  // An exact key wins over the token search. "digi sport 1 ro" has no entry of its own, so the
  // loop after this one finds "digi sport 1" in it. The returned view points at a literal and
  // outlives `key`.
  for (const auto& entry : kCanonical) {
    if (entry.key == key) return entry.displayName;
  }
  for (const auto& entry : _canonicalRomanianSportsByLength()) {
    if (sportsTextHasToken(key, entry.key)) return entry.displayName;
  }
  return {};
}

std::string _titleWord(std::string_view word) {
  std::string kept;  // the word's own letters, digits and "+"
  std::string folded;
  kept.reserve(word.size());
  folded.reserve(word.size());
  for (std::size_t at = 0; at < word.size();) {
    const std::size_t from = at;
    if (word[at] == '+') {
      ++at;
      kept.push_back('+');
      folded.push_back('+');
      continue;
    }
    // `kept` takes the character's original bytes, `folded` its one-byte form. The tests below use
    // `folded`, while accents survive in `kept`.
    if (const char c = foldedAt(word, at)) {
      kept.append(word.substr(from, at - from));
      folded.push_back(c);
    }
  }
  if (folded.empty()) return std::string(word);
  const bool allCapitals =
      std::none_of(folded.begin(), folded.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  // Digits and "+" don't count against capitals: "TNT" and "F1" stay as they are, but the four
  // letters of "ESPN" become "Espn".
  if (folded.size() < 4 && allCapitals) return kept;
  if (std::all_of(folded.begin(), folded.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return kept;
  for (char& c : folded) c = lower(c);
  if (folded == "ro") return "RO";
  if (folded == "uk") return "UK";
  if (folded == "tv") return "TV";
  // An accented letter takes several bytes in `kept` and one in `folded`, so equal sizes mean
  // there is none. A word that starts with a digit or "+" gets no capital here.
  if (kept.size() == folded.size()) {  // plain ASCII: no need for Unicode case rules
    if (folded[0] >= 'a' && folded[0] <= 'z') folded[0] = static_cast<char>(folded[0] - 'a' + 'A');
    return folded;
  }
  const QString text = support::text::toQString(kept).toLower();
  return (text.left(1).toUpper() + text.mid(1)).toStdString();
}

// Other white space (no-break and wide spaces) as blanks, so it separates words too.
std::string withPlainSpaces(const std::string& text) {
  // Plain ASCII text has no such spaces and skips the conversion to UTF-16 and back.
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return text;
  QString wide = support::text::toQString(text);
  for (QChar& c : wide) {
    if (c.isSpace()) c = QLatin1Char(' ');
  }
  return wide.toStdString();
}

std::string normalizeSportsChannelName(std::string_view name) {
  const std::string trimmed = support::text::trimmed(name);
  if (trimmed.empty()) return trimmed;

  // The leading run of symbols (a letter that folds to a-z is a letter).
  const std::string spaced = withPlainSpaces(trimmed);
  std::string_view rest = spaced;
  std::size_t skipped = 0;
  while (skipped < rest.size()) {
    const char c = rest[skipped];
    // An opening bracket ends the run so that its content is still read: "[RO] Digi" becomes "RO
    // Digi" below and then loses the prefix.
    if (c == '{' || c == '[' || c == '(') break;
    std::size_t next = skipped;
    if (foldedAt(rest, next)) break;
    skipped = next;
  }
  rest.remove_prefix(skipped);

  std::string text(rest);
  for (char& c : text) {
    if (c == '{' || c == '}' || c == '[' || c == ']') c = ' ';
  }
  if (text.find('(') != std::string::npos) {
    text = blankParentheses(text, false);
    text = blankParentheses(text, true);
  }
  // Bars become blanks before the prefixes are looked for, so "RO | Digi" is read as "RO Digi".
  for (char& c : text) {
    if (c == '|') c = ' ';
  }
  collapseAndTrim(text);
  // `body` and the words cut from it are views into `text`, which must not change from here on.
  const std::string_view body = withoutPrefixes(text);

  std::vector<std::string_view> words;
  words.reserve(8);
  std::string key;
  std::string stripped;
  key.reserve(body.size());
  stripped.reserve(body.size());
  for (std::size_t at = 0; at < body.size();) {
    while (at < body.size() && isSpace(body[at])) ++at;
    const std::size_t start = at;
    while (at < body.size() && !isSpace(body[at])) ++at;
    if (start == at) break;
    const std::string_view word = body.substr(start, at - start);
    foldedWord(word, stripped);
    // Noise is tested while the "+" is still there. A lone "+" passes, so it is shown as a word
    // but adds nothing to the key.
    if (stripped.empty() || isNoise(stripped)) continue;
    words.push_back(word);
    std::erase(stripped, '+');  // the key keeps letters and digits only
    if (stripped.empty()) continue;
    if (!key.empty()) key.push_back(' ');
    key += stripped;
  }
  if (words.empty()) return trimmed;

  // "RO: DIGI SPORT 1 FHD" loses its prefix and its noise word, gives the key "digi sport 1" and
  // returns "Digi Sport 1".
  if (const auto display = _lookupCanonicalDisplayName(key); !display.empty())
    return std::string(display);
  std::string out;
  out.reserve(body.size());
  for (const auto word : words) {
    if (!out.empty()) out.push_back(' ');
    out += _titleWord(word);
  }
  return out;
}

// Works from the display name, not the raw one, so "RO: DIGI SPORT 1 FHD" and "Digi Sport 1" share
// one key.
std::string normalizeSportsChannelKey(std::string_view name) {
  return foldedWordText(normalizeSportsChannelName(name), false);
}

}  // namespace tarvio::sports
