#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvio::support::json {

// What a value holds. `missing` is a key that is not there (or a lookup on something that is
// not an object); the lenient readers treat it and `null` alike.
enum class Kind { missing, null, boolean, integer, real, string, array, object };

// The kind as a word for messages: "missing", "null", "boolean", "number", "text", "list",
// "object".
const char* kindName(Kind kind);

class ElementIterator;
class MemberIterator;
template <class Iterator>
class Range;
using ElementRange = Range<ElementIterator>;
using MemberRange = Range<MemberIterator>;

// A handle on one value inside a parsed `Document`: two words, cheap to copy, valid while the
// document that made it lives (a default-constructed Value is `missing` and needs none).
// Lookups never fail: a key or index that is not there gives a missing value.
class Value {
 public:
  Value() = default;

  Kind kind() const;
  bool isMissing() const { return m_doc == nullptr; }
  bool isNull() const { return kind() == Kind::null; }
  // Missing or null: "no value" for every reader.
  bool isAbsent() const { return isMissing() || isNull(); }
  bool isObject() const { return kind() == Kind::object; }
  bool isArray() const { return kind() == Kind::array; }
  bool isString() const { return kind() == Kind::string; }
  bool isBool() const { return kind() == Kind::boolean; }
  // Integers above INT64_MAX (up to UINT64_MAX) are integers too; see uint64().
  bool isInteger() const { return kind() == Kind::integer; }
  bool isReal() const { return kind() == Kind::real; }

  // The member of an object under `key` (the first one when the key repeats); missing when this
  // is not an object or has no such key.
  Value operator[](std::string_view key) const;
  // The element of an array at `index` (linear time); missing out of range or when not an array.
  Value at(std::size_t index) const;
  // Elements of an array or members of an object; 0 for anything else.
  std::size_t size() const;

  // Exact accessors: a value only when the JSON value is of that kind, none otherwise.
  // string() views text inside the document.
  std::optional<std::string_view> string() const;
  std::optional<bool> boolean() const;
  std::optional<std::int64_t> int64() const;    // integers from INT64_MIN to INT64_MAX
  std::optional<std::uint64_t> uint64() const;  // integers from 0 to UINT64_MAX
  std::optional<double> real() const;           // JSON reals only (no widening)

  // Empty ranges when this is not an array / not an object.
  ElementRange elements() const;
  MemberRange members() const;

  // The value written back as compact JSON, integers exact.
  std::string toJsonText() const;

 private:
  friend struct ValueAccess;
  Value(const void* doc, std::size_t index) : m_doc(doc), m_index(index) {}

  const void* m_doc = nullptr;  // the simdjson document; null for missing
  std::size_t m_index = 0;      // position of the value on the document's tape
};

// Reads many keys of one object quickly: each lookup starts just after the member the previous
// one found (wrapping round), so keys read in the order the text has them cost one step each
// instead of a scan. A record reader makes one per object; every reader by key takes one, and a
// Value converts to it. Not an object: every key is missing. When a key repeats, the first
// occurrence at or after the cursor is found.
class Object {
 public:
  Object(const Value& value);  // NOLINT(google-explicit-constructor): readers take a Value too

  const Value& value() const { return m_value; }
  Value operator[](std::string_view key) const;

 private:
  Value m_value;
  std::size_t m_begin = 0;  // tape position of the first member, m_end past the last
  std::size_t m_end = 0;
  mutable std::size_t m_cursor = 0;
};

// Iterates the elements of an array in order.
class ElementIterator {
 public:
  Value operator*() const;
  ElementIterator& operator++();
  bool operator==(const ElementIterator& other) const { return m_index == other.m_index; }

 private:
  template <class>
  friend class Range;
  ElementIterator(const void* doc, std::size_t index) : m_doc(doc), m_index(index) {}
  const void* m_doc;
  std::size_t m_index;
};

// One member of an object; `key` views text inside the document.
struct Member {
  std::string_view key;
  Value value;
};

// Iterates the members of an object in the order the text has them.
class MemberIterator {
 public:
  Member operator*() const;
  MemberIterator& operator++();
  bool operator==(const MemberIterator& other) const { return m_index == other.m_index; }

 private:
  template <class>
  friend class Range;
  MemberIterator(const void* doc, std::size_t index) : m_doc(doc), m_index(index) {}
  const void* m_doc;
  std::size_t m_index;
};

// The elements of an array or the members of an object, for range-for.
template <class Iterator>
class Range {
 public:
  Range() = default;
  Iterator begin() const { return {m_doc, m_begin}; }
  Iterator end() const { return {m_doc, m_end}; }
  bool empty() const { return m_begin == m_end; }

 private:
  friend struct ValueAccess;
  Range(const void* doc, std::size_t begin, std::size_t end)
      : m_doc(doc), m_begin(begin), m_end(end) {}
  const void* m_doc = nullptr;
  std::size_t m_begin = 0;
  std::size_t m_end = 0;
};

}  // namespace tarvio::support::json
