#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvio::sports {

// The clean name the hub shows for a panel's channel name: provider prefixes, quality tags,
// brackets and symbols removed, the known Romanian sports channels under their own names, other
// words in title case. A name made only of noise comes back trimmed and untouched.
std::string normalizeSportsChannelName(std::string_view name);
// The display name lower-cased and folded, every character other than a-z, 0-9 and the blank
// made a blank, trimmed (inner runs of blanks stay).
std::string normalizeSportsChannelKey(std::string_view name);

// One known channel: its lookup key and the name it is shown under.
struct CanonicalSportsChannel {
  std::string_view key;
  std::string_view displayName;
};

// The table in its order, and the same entries by key length, longest first (ties in table
// order), made once.
const std::vector<CanonicalSportsChannel>& canonicalRomanianSports();
const std::vector<CanonicalSportsChannel>& _canonicalRomanianSportsByLength();
// The display name of a lookup key: an exact key, else the longest entry that is a token of the
// key; empty for none (and for an empty key).
std::string_view _lookupCanonicalDisplayName(std::string_view key);
// A kept word as shown: symbols removed, short capitals and numbers as they are, "RO", "UK" and
// "TV" in capitals, other words with one capital. Letters keep their accents.
std::string _titleWord(std::string_view word);
// Whether `token` stands in `text` as whole words: equal, at the start or end next to a blank,
// or between blanks.
bool sportsTextHasToken(std::string_view text, std::string_view token);

}  // namespace tarvio::sports
