#pragma once

#include <string>
#include <string_view>

#include "support/json/value.h"

namespace tarvio::radio {

// The reading rules the radio directory's records share.

// True for the JSON value true, the integer 1 and the texts "1" and "true"; false otherwise.
bool radioTruth(const support::json::Value& value);

// The text in Unicode upper case.
std::string upperCased(std::string_view text);

// The two regional-indicator symbols of a code of exactly two letters A-Z, else the globe.
std::string flagEmojiOf(std::string_view code);

}  // namespace tarvio::radio
