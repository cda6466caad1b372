#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvio::support::json {

// The number and text forms every lenient reader and the writer share, so that a value written
// by us reads back as the same value. None of them depends on the C locale.

// Plain decimal integer: optional white space around, an optional sign, digits. None for
// anything else ("12.5", "12a", "", "0x1A") and for values outside 64 bits.
std::optional<std::int64_t> parseInteger(std::string_view text);

// Decimal real number: optional white space around, an optional sign, digits with an optional
// point and exponent (".5", "1.", "1e3"). None for anything else ("4,5", "true") and for values
// that are not finite.
std::optional<double> parseReal(std::string_view text);

// The shortest decimal form that reads back to the same double, with ".0" kept for whole values
// (8.0 gives "8.0", 7.5 gives "7.5", 1e21 gives "1e+21"). Infinities and NaN give "null".
std::string formatReal(double value);

// `value` with exactly `digits` digits after the point, rounded from its exact binary value
// (4.46 with 1 gives "4.5", 7 gives "7.0").
std::string formatFixed(double value, int digits);

// Text without the white space around it: ASCII white space and the Unicode space characters
// (no-break space, the U+2000 spaces, line and paragraph separators, ideographic space, BOM).
std::string_view trimWhitespace(std::string_view text);

}  // namespace tarvio::support::json
