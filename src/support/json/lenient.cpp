#include "support/json/lenient.h"

#include <algorithm>
#include <cctype>

#include "support/json/json_error.h"
#include "support/json/number_text.h"

namespace tarvio::support::json {

namespace {

[[noreturn]] void throwKind(std::string_view key, const char* expected, const Value& found) {
  throw JsonTypeError("key \"" + std::string(key) + "\": expected " + expected + ", found " +
                      kindName(found.kind()));
}

bool equalsLower(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() &&
         std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace

std::int64_t asInt(const Value& value) {
  switch (value.kind()) {
    case Kind::missing:
    case Kind::null:
      return 0;
    case Kind::integer:
      return value.int64().value_or(0);
    case Kind::string:
      return parseInteger(*value.string()).value_or(0);
    default:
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
  return std::string(t);
}

std::string textOf(const Value& value) {
  switch (value.kind()) {
    case Kind::missing:
    case Kind::null:
      return {};
    case Kind::string:
      return std::string(*value.string());
    case Kind::boolean:
      return *value.boolean() ? "true" : "false";
    case Kind::integer:
      if (const auto i = value.int64()) return std::to_string(*i);
      return std::to_string(value.uint64().value_or(0));
    case Kind::real:
      return formatReal(*value.real());
    case Kind::array:
    case Kind::object:
      return value.toJsonText();
  }
  return {};
}

std::string text(const Value& object, std::string_view key, std::string_view fallback) {
  const Value v = object[key];
  if (v.isAbsent()) return std::string(fallback);
  if (const auto s = v.string()) return std::string(*s);
  throwKind(key, "text", v);
}

std::optional<std::string> optionalText(const Value& object, std::string_view key) {
  const Value v = object[key];
  if (v.isAbsent()) return std::nullopt;
  if (const auto s = v.string()) return std::string(*s);
  throwKind(key, "text", v);
}

ElementRange list(const Value& object, std::string_view key) {
  const Value v = object[key];
  if (!v.isAbsent() && !v.isArray()) throwKind(key, "a list", v);
  return v.elements();
}

std::vector<std::int64_t> intList(const Value& object, std::string_view key) {
  std::vector<std::int64_t> out;
  for (const Value v : list(object, key)) out.push_back(asInt(v));
  return out;
}

std::vector<std::string> textList(const Value& object, std::string_view key) {
  std::vector<std::string> out;
  for (const Value v : list(object, key)) out.push_back(textOf(v));
  return out;
}

Value object(const Value& object, std::string_view key) {
  const Value v = object[key];
  if (v.isAbsent()) return {};
  if (!v.isObject()) throwKind(key, "an object", v);
  return v;
}

Value firstPresent(const Value& object, std::string_view first, std::string_view second) {
  const Value v = object[first];
  return v.isAbsent() ? object[second] : v;
}

std::string firstPresentText(const Value& object, std::string_view first, std::string_view second,
                             std::string_view fallback) {
  return object[first].isAbsent() ? text(object, second, fallback) : text(object, first, fallback);
}

void requireObject(const Value& value, std::string_view what) {
  if (!value.isAbsent() && !value.isObject()) {
    throw JsonTypeError(std::string(what) + ": expected an object, found " +
                        kindName(value.kind()));
  }
}

}  // namespace tarvio::support::json
