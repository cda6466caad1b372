#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/json/value.h"

namespace tarvio::support::json {

// The reading rules of every panel record. Panels send numbers as text, flags as 0/1, "1", true
// or "yes", and leave keys out; a missing key and a JSON null are the same ("absent").
//
// Lenient readers never fail. Each has a form on a value and a form on (object, key). A record
// reader makes one Object of its JSON object and reads every key through it, in the order
// panels send them, which keeps big lists fast:
//
//   LiveStream LiveStream::fromJson(const Value& v) {
//     requireObject(v, "LiveStream");
//     const Object o(v);
//     return LiveStream{.num = asInt(o, "num"), .name = text(o, "name"), ...};
//   }

// Integer: absent gives 0; an integer stays; any other value is turned into its text form and
// parsed as a plain decimal integer, 0 when that fails ("12a", "12.5", 5.0, "", true).
// Integers above INT64_MAX give 0.
std::int64_t asInt(const Value& value);
inline std::int64_t asInt(const Object& object, std::string_view key) { return asInt(object[key]); }

// Flag: absent gives false; a boolean stays; any other value's text form, trimmed and
// lower-cased, is false for "", "0", "false" and "no" and true for every other text.
bool asBool(const Value& value);
inline bool asBool(const Object& object, std::string_view key) { return asBool(object[key]); }

// Flag written as 1: true exactly when asInt gives 1 (1 and "1"; not true, "true" or 2).
inline bool asOneFlag(const Value& value) { return asInt(value) == 1; }
inline bool asOneFlag(const Object& object, std::string_view key) {
  return asInt(object[key]) == 1;
}

// Real number: absent gives 0; a real stays; an integer is widened; any other value's text
// form is parsed as a decimal real, 0 when that fails ("4,5", true).
double asDouble(const Value& value);
inline double asDouble(const Object& object, std::string_view key) { return asDouble(object[key]); }

// Optional text: the value's text form, trimmed; none when absent or when the result is empty.
std::optional<std::string> nullableString(const Value& value);
inline std::optional<std::string> nullableString(const Object& object, std::string_view key) {
  return nullableString(object[key]);
}

// Text of any value: "" when absent; text stays; an integer in plain decimal; a real in its
// shortest form with ".0" for whole values; "true"/"false"; an object or a list as compact JSON.
std::string textOf(const Value& value);
inline std::string textOf(const Object& object, std::string_view key) {
  return textOf(object[key]);
}

// Strict readers: a present value of another kind throws JsonTypeError naming the key.

// Text: absent gives `fallback`; text stays (untrimmed).
std::string text(const Object& object, std::string_view key, std::string_view fallback = {});
// Optional text: absent gives none; text stays, "" included.
std::optional<std::string> optionalText(const Object& object, std::string_view key);
// List: absent gives an empty range; an array gives its elements.
ElementRange list(const Object& object, std::string_view key);
// The list keys of panel records, which panels also send as one value: absent, a blank text or a
// boolean give an empty list; an array gives its elements; any other text and a number give a
// list of that one value; only an object throws. intList reads each value by asInt, textList
// turns each into its text form (textOf).
std::vector<std::int64_t> intList(const Object& object, std::string_view key);
std::vector<std::string> textList(const Object& object, std::string_view key);
// Object: absent gives a missing value (which reads as an empty object), and so does an empty
// array (how PHP-made panels write an empty object); an object stays.
Value object(const Object& object, std::string_view key);

// `object[first]` unless that is absent, else `object[second]` ("else" keys: a present empty
// text under the first key wins).
Value firstPresent(const Object& object, std::string_view first, std::string_view second);

// Strict text under `first`, or under `second` when `first` is absent; `fallback` when both are.
std::string firstPresentText(const Object& object, std::string_view first, std::string_view second,
                             std::string_view fallback = {});

// Throws JsonTypeError when `value` is present and not an object; `what` names it in the message.
void requireObject(const Value& value, std::string_view what);

}  // namespace tarvio::support::json
