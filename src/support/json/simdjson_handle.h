#pragma once

// Private to the support_json library: the bridge between Value and simdjson's DOM handles.

#include <bit>
#include <cstddef>
#include <type_traits>
#include <utility>

#include <simdjson.h>

#include "support/json/value.h"

namespace tarvio::support::json {

// simdjson's element and iterators are a document pointer and a tape position; Value keeps the
// same two words so that its header does not pull in simdjson.
struct ValueAccess {
  struct Raw {
    const void* doc;
    std::size_t index;
  };

  template <class T>
  static T handle(const void* doc, std::size_t index) {
    static_assert(sizeof(T) == sizeof(Raw) && std::is_trivially_copyable_v<T>);
    return std::bit_cast<T>(Raw{doc, index});
  }

  template <class T>
  static Raw raw(const T& handle) {
    static_assert(sizeof(T) == sizeof(Raw) && std::is_trivially_copyable_v<T>);
    return std::bit_cast<Raw>(handle);
  }

  static Raw raw(const Value& v) { return {v.m_doc, v.m_index}; }
  // Tape positions of the first element or member of a range and of its end.
  template <class Iterator>
  static std::pair<std::size_t, std::size_t> bounds(const Range<Iterator>& range) {
    return {range.m_begin, range.m_end};
  }

  static Value value(const simdjson::dom::element& e) {
    const Raw r = raw(e);
    return Value(r.doc, r.index);
  }

  template <class Iterator>
  static Range<Iterator> range(const Value& v, const Raw& begin, const Raw& end) {
    return Range<Iterator>(v.m_doc, begin.index, end.index);
  }

  static simdjson::dom::element element(const Value& v) {
    return handle<simdjson::dom::element>(v.m_doc, v.m_index);
  }
};

}  // namespace tarvio::support::json
