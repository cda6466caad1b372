#pragma once

#include <string>
#include <string_view>

namespace tarvio::data {

// The year shown for a release date: its first four characters, or the whole text when shorter
// ("2019-05-01" gives "2019"). Counts characters, not bytes.
std::string releaseYearLabel(std::string_view releaseDate);

// The year found in a title: the first four digits standing in parentheses ("Film (1999)");
// else the last number from 1900 to 2099 standing as a whole word (no ASCII letter, digit or
// underscore directly before or after it); else "".
std::string yearInTitle(std::string_view title);

}  // namespace tarvio::data
