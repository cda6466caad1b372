#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace tarvio::support::text {

// The text with A-Z lower-cased; every other byte unchanged.
std::string lowerAscii(std::string_view text);

// The UTF-8 text without leading and trailing white space (Unicode white space included).
std::string trimmed(std::string_view text);

// The trimmed UTF-8 text in Unicode lower case.
std::string lowerTrimmed(std::string_view text);

// The UTF-8 text as a QString.
QString toQString(std::string_view text);

}  // namespace tarvio::support::text
