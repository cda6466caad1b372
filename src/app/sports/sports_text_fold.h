#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvio::sports {

// Channel names, guide titles and team names compared blind to case and accents: the text
// lower-cased with the Romanian letters folded as the adult-content test folds them and the
// accents of other Latin letters removed ("România" reads "romania", "Bayern München" reads
// "bayern munchen"). Letters of other scripts are only lower-cased. ASCII text is only
// lower-cased. Texts are UTF-8.
std::string foldSportsText(std::string_view text);

// foldSportsText with every character other than a-z, 0-9, the blank and (with `keepPlus`) "+"
// made one blank, then trimmed; inner runs of blanks stay.
std::string foldedWordText(std::string_view text, bool keepPlus);

// The plain ASCII letter or digit a UTF-8 code point stands for once its accent is removed, in
// its own case; 0 for anything else. `at` is advanced past the code point (one byte for a
// malformed one).
char foldedAsciiAt(std::string_view text, std::size_t& at);

}  // namespace tarvio::sports
