/*
 * Turns parsed JSON values into the plain C++ types that panel records hold. The lenient readers
 * answer matching kinds directly and send the rest through textOf and the parsers of number_text,
 * falling back to 0, false or none. The strict readers look up the key, let an absent value
 * through as a default and hand a kind they cannot take to throwKind. Code that takes the raw tape
 * element tests for a missing value first.
 */
#include "support/json/lenient.h"

#include <algorithm>
#include <cctype>

#include "support/json/json_error.h"
#include "support/json/number_text.h"
#include "support/json/simdjson_handle.h"

namespace tarvio::support::json {

namespace {

// The hot readers below decode the tape once, inline, instead of going through Value's
// accessors one by one: every field of every record of a big list passes through them.
namespace dom = simdjson::dom;
using Type = dom::element_type;

// Being noreturn lets text and optionalText end on this call, and panelList's object case stand
// without a break.
[[noreturn]] void throwKind(std::string_view key, const char* expected, const Value& found) {
  throw JsonTypeError("key \"" + std::string(key) + "\": expected " + expected + ", found " +
                      kindName(found.kind()));
}

// Lowers `text` alone, so `lower` must already be in lower case. The size test comes first because
// std::equal reads as many characters of `lower` as `text` has.
bool equalsLower(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() &&
         std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) {
           // std::tolower is undefined for a negative char, which a byte of non-ASCII UTF-8 can
           // be; hence the cast.
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace

std::int64_t asInt(const Value& value) {
  if (value.isMissing()) return 0;
  const dom::element e = ValueAccess::element(value);
  switch (e.type()) {
    case Type::INT64:
      return e.get_int64().value_unsafe();
    case Type::UINT64: {
      const std::uint64_t u = e.get_uint64().value_unsafe();
      // The range test comes before the cast, which would otherwise turn 9223372036854775808 into
      // a negative number.
      return u <= static_cast<std::uint64_t>(INT64_MAX) ? static_cast<std::int64_t>(u) : 0;
    }
    case Type::NULL_VALUE:
      return 0;
    case Type::STRING:
      return parseInteger(e.get_string().value_unsafe()).value_or(0);
    default:
      // Booleans, reals and containers end here: a list [7] becomes "[7]", which does not parse
      // and gives 0.
      return parseInteger(textOf(value)).value_or(0);
  }
}

bool asBool(const Value& value) {
  switch (value.kind()) {
    case Kind::missing:
    case Kind::null:
      return false;
    case Kind::boolean:
      return *value.boolean();
    default:
      break;
  }
  // `t` is only a view, so `form` has to live as long as it does. A string is viewed in place and
  // `form` stays empty, which saves a copy; the integer 0 is written to `form` as "0" and reads as
  // false.
  const std::string form = value.isString() ? std::string() : textOf(value);
  const std::string_view t = trimWhitespace(value.isString() ? *value.string() : form);
  return !(t.empty() || t == "0" || equalsLower(t, "false") || equalsLower(t, "no"));
}

double asDouble(const Value& value) {
  switch (value.kind()) {
    case Kind::missing:
    case Kind::null:
      return 0;
    case Kind::real:
      return *value.real();
    case Kind::integer:
      // An integer that int64() does not yield is read as unsigned, so 9223372036854775808 keeps
      // its size here, where asInt gives 0.
      if (const auto i = value.int64()) return static_cast<double>(*i);
      return static_cast<double>(value.uint64().value_or(0));
    case Kind::string:
      return parseReal(*value.string()).value_or(0);
    default:
      return parseReal(textOf(value)).value_or(0);
  }
}

std::optional<std::string> nullableString(const Value& value) {
  if (value.isAbsent()) return std::nullopt;
  const std::string form = textOf(value);
  const std::string_view t = trimWhitespace(form);
  if (t.empty()) return std::nullopt;
  // Copied out because `t` points into the local `form`.
  return std::string(t);
}

std::string textOf(const Value& value) {
  if (value.isMissing()) return {};
  const dom::element e = ValueAccess::element(value);
  switch (e.type()) {
    case Type::NULL_VALUE:
      return {};
    case Type::STRING:
      return std::string(e.get_string().value_unsafe());
    case Type::BOOL:
      return e.get_bool().value_unsafe() ? "true" : "false";
    case Type::INT64:
      return std::to_string(e.get_int64().value_unsafe());
    case Type::UINT64:
      return std::to_string(e.get_uint64().value_unsafe());
    case Type::DOUBLE:
      return formatReal(e.get_double().value_unsafe());
    case Type::ARRAY:
    case Type::OBJECT:
      return value.toJsonText();
  }
  // Reached only by an element type that has no case above.
  return {};
}

std::string text(const Object& object, std::string_view key, std::string_view fallback) {
  const Value v = object[key];
  if (v.isMissing()) return std::string(fallback);
  const dom::element e = ValueAccess::element(v);
  if (e.type() == Type::STRING) return std::string(e.get_string().value_unsafe());
  if (e.type() == Type::NULL_VALUE) return std::string(fallback);
  throwKind(key, "text", v);
}

std::optional<std::string> optionalText(const Object& object, std::string_view key) {
  const Value v = object[key];
  if (v.isMissing()) return std::nullopt;
  const dom::element e = ValueAccess::element(v);
  if (e.type() == Type::STRING) return std::string(e.get_string().value_unsafe());
  if (e.type() == Type::NULL_VALUE) return std::nullopt;
  throwKind(key, "text", v);
}

ElementRange list(const Object& object, std::string_view key) {
  const Value v = object[key];
  // An absent value passes this test, and its elements() is the empty range.
  if (!v.isAbsent() && !v.isArray()) throwKind(key, "a list", v);
  return v.elements();
}

namespace {

// Shared body of intList and textList; `read` turns one value into one item and is used alike for
// array elements and for a lone value.
template <class T, class Read>
std::vector<T> panelList(const Object& object, std::string_view key, Read read) {
  const Value v = object[key];
  std::vector<T> out;
  switch (v.kind()) {
    case Kind::missing:
    case Kind::null:
    case Kind::boolean:
      return out;
    case Kind::array:
      // An unreadable element keeps its place instead of being dropped: intList reads [1, "x",
      // null] as 1, 0, 0.
      for (const Value element : v.elements()) out.push_back(read(element));
      return out;
    case Kind::object:
      throwKind(key, "a list", v);
    case Kind::string:
      // A text with content leaves the switch and becomes the single item below. It is not split,
      // so textList gives "1,2" back as one item.
      if (trimWhitespace(*v.string()).empty()) return out;
      break;
    case Kind::integer:
    case Kind::real:
      break;
  }
  out.push_back(read(v));
  return out;
}

}  // namespace

std::vector<std::int64_t> intList(const Object& object, std::string_view key) {
  return panelList<std::int64_t>(object, key, [](const Value& v) { return asInt(v); });
}

std::vector<std::string> textList(const Object& object, std::string_view key) {
  return panelList<std::string>(object, key, [](const Value& v) { return textOf(v); });
}

Value object(const Object& object, std::string_view key) {
  const Value v = object[key];
  if (v.isAbsent()) return {};
  // Must come before the object test, which would throw for it; a list with elements still throws.
  if (v.isArray() && v.size() == 0) return {};
  if (!v.isObject()) throwKind(key, "an object", v);
  return v;
}

Value firstPresent(const Object& object, std::string_view first, std::string_view second) {
  const Value v = object[first];
  // When the first key is absent the second value is returned as it is, so the result may itself
  // be missing or null.
  return v.isAbsent() ? object[second] : v;
}

std::string firstPresentText(const Object& object, std::string_view first, std::string_view second,
                             std::string_view fallback) {
  // A value of the wrong kind under `first` counts as present, so text throws for it and `second`
  // is not tried.
  return object[first].isAbsent() ? text(object, second, fallback) : text(object, first, fallback);
}

void requireObject(const Value& value, std::string_view what) {
  if (!value.isAbsent() && !value.isObject()) {
    throw JsonTypeError(std::string(what) + ": expected an object, found " +
                        kindName(value.kind()));
  }
}

}  // namespace tarvio::support::json
