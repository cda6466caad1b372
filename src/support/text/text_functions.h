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

// A name from outside (a panel's channel, category or title) made fit for one line of a row:
// line breaks, tabs and other control characters read as one blank each, runs of blanks become
// one, the ends are trimmed; the bidirectional embeddings, overrides and isolates it holds are
// dropped and the whole is wrapped in one isolate (first strong letter decides), so it can neither
// show itself reversed nor turn the text around it round. Empty stays empty.
QString displayLine(const QString& name);

}  // namespace tarvio::support::text
