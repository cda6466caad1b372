#pragma once

#include <string>
#include <string_view>

namespace tarvio::data {

// Search texts compared blind to case, to Romanian diacritics (comma and cedilla forms alike) and
// to the common Latin accents, with white space runs as one space. Texts are UTF-8.

// `text` trimmed, lower-cased by the full Unicode mapping, with the accented letters of the
// folding table replaced by plain ones and each white-space run made one space. Letters outside
// the table (ß, ø, Cyrillic, ...) are only lower-cased; punctuation and digits stay.
std::string foldForSearch(std::string_view text);
// The same into `out` (replacing its content), for loops that fold many texts.
void foldForSearch(std::string_view text, std::string& out);

// The key a title is matched by when a movie borrows a namesake's poster: trimmed, a closing
// "(…)" (a year, a quality) and the white space before it removed, then folded. The "(" is the
// first one after the last earlier ")", so "A (b) (c)" keys as "a (b)".
std::string titleMatchKey(std::string_view title);
// Whether two non-empty title keys name the same title: equal, or one the start of the other.
bool titleKeysRelated(std::string_view key, std::string_view other);

// Whether folded `text` holds folded `query` as a run of characters; an empty folded query is in
// every text.
bool searchTextContains(std::string_view text, std::string_view query);

}  // namespace tarvio::data
