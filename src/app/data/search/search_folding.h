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

// Whether folded `text` holds folded `query` as a run of characters; an empty folded query is in
// every text.
bool searchTextContains(std::string_view text, std::string_view query);

}  // namespace tarvio::data
