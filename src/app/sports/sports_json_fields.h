#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/json/value.h"

// The reading rules the sports records share. A present value of the wrong kind under a key read
// as text throws JsonTypeError naming the key; absent and null read alike everywhere.
namespace tarvio::sports::fields {

// The text, or "" when absent.
std::string textOrEmpty(const support::json::Object& object, std::string_view key);
// The text as written (no trimming), or none when absent.
std::optional<std::string> rawText(const support::json::Object& object, std::string_view key);
// `text` without surrounding white space; none when absent or blank.
std::optional<std::string> nonEmptyTrimmed(const std::optional<std::string>& text);
// The text without surrounding white space; none when absent or blank.
std::optional<std::string> trimmedText(const support::json::Object& object, std::string_view key);
// Whatever the key holds (text or number) in its text form; "" when absent.
std::string valueAsText(const support::json::Object& object, std::string_view key);
// valueAsText trimmed; none when absent or blank.
std::optional<std::string> valueAsTrimmedText(const support::json::Object& object,
                                              std::string_view key);
// The value's text form as a plain decimal integer; none when absent, fractional (3.0) or a word.
std::optional<std::int64_t> integerReading(const support::json::Value& value);
// An ISO-8601 date and time as epoch milliseconds: "Z" or an offset gives that instant, no zone
// gives local time, a date alone local midnight; anything else gives none.
std::optional<std::int64_t> parseTimestamp(std::string_view text);

}  // namespace tarvio::sports::fields
