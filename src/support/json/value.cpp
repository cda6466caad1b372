/*
 * Reads parsed JSON through handles of two words, a document pointer and a tape position. A Value
 * accessor first turns away a null document, then rebuilds the simdjson element from the two
 * words, queries it and packs any result back into the same form. Wrong kinds and failed lookups
 * become a missing value, an empty range, zero or none, so simdjson's error codes go no further.
 * Object and the iterators work on the same tape positions, rebuilding a simdjson iterator
 * whenever they have to read or step.
 */
#include "support/json/value.h"

#include <tuple>

#include "support/json/simdjson_handle.h"
#include "support/json/writer.h"

namespace tarvio::support::json {

namespace {

namespace dom = simdjson::dom;

}  // namespace

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::missing:
      return "missing";
    case Kind::null:
      return "null";
    case Kind::boolean:
      return "boolean";
    // Both share one word, so a message cannot tell an integer from a real.
    case Kind::integer:
    case Kind::real:
      return "number";
    case Kind::string:
      return "text";
    case Kind::array:
      return "list";
    case Kind::object:
      return "object";
  }
  return "unknown";
}

Kind Value::kind() const {
  if (m_doc == nullptr) return Kind::missing;
  switch (ValueAccess::element(*this).type()) {
    case dom::element_type::ARRAY:
      return Kind::array;
    case dom::element_type::OBJECT:
      return Kind::object;
    // simdjson uses UINT64 only for integers too large for int64: 5 arrives as INT64,
    // 9223372036854775808 as UINT64.
    case dom::element_type::INT64:
    case dom::element_type::UINT64:
      return Kind::integer;
    case dom::element_type::DOUBLE:
      return Kind::real;
    case dom::element_type::STRING:
      return Kind::string;
    case dom::element_type::BOOL:
      return Kind::boolean;
    case dom::element_type::NULL_VALUE:
      return Kind::null;
  }
  return Kind::null;
}

Value Value::operator[](std::string_view key) const {
  if (m_doc == nullptr) return {};
  dom::object object;
  if (ValueAccess::element(*this).get(object) != simdjson::SUCCESS) return {};
  dom::element found;
  if (object.at_key(key).get(found) != simdjson::SUCCESS) return {};
  return ValueAccess::value(found);
}

Value Value::at(std::size_t index) const {
  if (m_doc == nullptr) return {};
  dom::array array;
  if (ValueAccess::element(*this).get(array) != simdjson::SUCCESS) return {};
  dom::element found;
  if (array.at(index).get(found) != simdjson::SUCCESS) return {};
  return ValueAccess::value(found);
}

std::size_t Value::size() const {
  if (m_doc == nullptr) return 0;
  const dom::element e = ValueAccess::element(*this);
  dom::array array;
  // simdjson saturates this count at 0xFFFFFF, so 16777215 means that many or more.
  if (e.get(array) == simdjson::SUCCESS) return array.size();
  dom::object object;
  if (e.get(object) == simdjson::SUCCESS) return object.size();
  return 0;
}

std::optional<std::string_view> Value::string() const {
  if (m_doc == nullptr) return std::nullopt;
  std::string_view text;
  if (ValueAccess::element(*this).get(text) != simdjson::SUCCESS) return std::nullopt;
  return text;
}

std::optional<bool> Value::boolean() const {
  if (m_doc == nullptr) return std::nullopt;
  bool b = false;
  if (ValueAccess::element(*this).get(b) != simdjson::SUCCESS) return std::nullopt;
  return b;
}

std::optional<std::int64_t> Value::int64() const {
  if (m_doc == nullptr) return std::nullopt;
  const dom::element e = ValueAccess::element(*this);
  if (!e.is_int64() && !e.is_uint64()) return std::nullopt;  // reals are not integers
  std::int64_t i = 0;
  // Fails above INT64_MAX: 9223372036854775808 gives none here and is read with uint64().
  if (e.get(i) != simdjson::SUCCESS) return std::nullopt;
  return i;
}

std::optional<std::uint64_t> Value::uint64() const {
  if (m_doc == nullptr) return std::nullopt;
  const dom::element e = ValueAccess::element(*this);
  if (!e.is_int64() && !e.is_uint64()) return std::nullopt;
  std::uint64_t u = 0;
  // Converts a non-negative integer that simdjson holds as signed, such as 7; -1 fails and gives
  // none.
  if (e.get(u) != simdjson::SUCCESS) return std::nullopt;
  return u;
}

std::optional<double> Value::real() const {
  if (m_doc == nullptr) return std::nullopt;
  const dom::element e = ValueAccess::element(*this);
  // get_double() would widen an integer, so the type is tested first: 3 gives none, 3.0 a value.
  // The test is also what makes value_unsafe() valid below.
  if (e.type() != dom::element_type::DOUBLE) return std::nullopt;
  return e.get_double().value_unsafe();
}

ElementRange Value::elements() const {
  if (m_doc == nullptr) return {};
  dom::array array;
  if (ValueAccess::element(*this).get(array) != simdjson::SUCCESS) return {};
  // For an empty array both positions are equal, so the loop over the range ends at once.
  return ValueAccess::range<ElementIterator>(*this, ValueAccess::raw(array.begin()),
                                             ValueAccess::raw(array.end()));
}

MemberRange Value::members() const {
  if (m_doc == nullptr) return {};
  dom::object object;
  if (ValueAccess::element(*this).get(object) != simdjson::SUCCESS) return {};
  return ValueAccess::range<MemberIterator>(*this, ValueAccess::raw(object.begin()),
                                            ValueAccess::raw(object.end()));
}

std::string Value::toJsonText() const {
  Writer writer;
  writer.value(*this);
  return writer.take();
}

Object::Object(const Value& value) : m_value(value) {
  // Anything but an object gives the default range, 0 to 0, which the lookup recognises by its
  // equal bounds.
  std::tie(m_begin, m_end) = ValueAccess::bounds(value.members());
  m_cursor = m_begin;
}

// Though const, a hit moves the cursor, so threads must not share one Object without a lock. A
// miss leaves the cursor where it was.
Value Object::operator[](std::string_view key) const {
  if (m_begin == m_end) return {};
  const void* doc = ValueAccess::raw(m_value).doc;
  // From the cursor to the end, then from the first member to the cursor.
  const std::size_t from[2] = {m_cursor, m_begin};
  // With members a, b, c and the cursor at b, a lookup of a tries b and c, then wraps to a and
  // leaves the cursor at b again. With the cursor at the end, the first pass is empty and the
  // second covers the whole object.
  const std::size_t to[2] = {m_end, m_cursor};
  for (int pass = 0; pass < 2; ++pass) {
    auto it = ValueAccess::handle<dom::object::iterator>(doc, from[pass]);
    while (ValueAccess::raw(it).index != to[pass]) {
      const std::string_view name = it.key();
      // Keys are short: a plain loop beats a call to memcmp.
      bool same = name.size() == key.size();
      for (std::size_t i = 0; same && i < key.size(); ++i) same = name[i] == key[i];
      if (same) {
        // Read before the step, because ++it moves past the key and its value together.
        const Value found = ValueAccess::value(it.value());
        ++it;
        m_cursor = ValueAccess::raw(it).index;
        return found;
      }
      ++it;
    }
  }
  return {};
}

Value ElementIterator::operator*() const {
  return ValueAccess::value(*ValueAccess::handle<dom::array::iterator>(m_doc, m_index));
}

// The step is left to simdjson because elements differ in tape length: a nested array or object is
// skipped whole, so adding one to m_index would land inside it.
ElementIterator& ElementIterator::operator++() {
  auto it = ValueAccess::handle<dom::array::iterator>(m_doc, m_index);
  ++it;
  m_index = ValueAccess::raw(it).index;
  return *this;
}

Member MemberIterator::operator*() const {
  // The iterator must not be at the end, where there is no key to read.
  const auto it = ValueAccess::handle<dom::object::iterator>(m_doc, m_index);
  return {it.key(), ValueAccess::value(it.value())};
}

MemberIterator& MemberIterator::operator++() {
  auto it = ValueAccess::handle<dom::object::iterator>(m_doc, m_index);
  ++it;
  m_index = ValueAccess::raw(it).index;
  return *this;
}

}  // namespace tarvio::support::json
