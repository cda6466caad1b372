#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/record_skip_log.h"
#include "support/json/json_error.h"
#include "support/json/value.h"

namespace tarvio::data {

// More elements than any real catalogue has (the largest hold a few hundred thousand): a longer
// list answer is refused whole rather than turned into millions of records.
inline constexpr std::size_t kMaxRecordListElements = 2'000'000;

// Reads a panel list with `read` (Record::fromJson unless given), in order. An element that cannot
// be read (not an object, a key of the wrong kind, or none of the record's identifying `idKeys`,
// such as `{}`) is skipped and logged (within bounds), so one bad channel never hides the rest of
// its list. A null list is empty; any other value that is not a list throws JsonTypeError, and a
// list of more than kMaxRecordListElements throws JsonTooLargeError.
template <class Record, std::size_t N>
std::vector<Record> readRecordList(
    const support::json::Value& list, std::string_view recordName,
    const std::string_view (&idKeys)[N],
    Record (*read)(const support::json::Value&) = &Record::fromJson) {
  if (list.isAbsent()) return {};
  if (!list.isArray()) {
    throw support::json::JsonTypeError(std::string(recordName) + " list: expected a list, found " +
                                       support::json::kindName(list.kind()));
  }
  const std::size_t size = list.size();
  if (size > kMaxRecordListElements) {
    throw support::json::JsonTooLargeError(
        std::string(recordName) + " list: " + std::to_string(size) + " elements, more than the " +
        std::to_string(kMaxRecordListElements) + " accepted");
  }
  std::vector<Record> records;
  records.reserve(size);
  RecordSkipLog skips(recordName);
  std::size_t index = 0;
  for (const support::json::Value element : list.elements()) {
    if (!element.isObject()) {
      skips.skip(index, "expected an object, found ", kindName(element.kind()));
    } else if (const support::json::Object o(element);
               std::none_of(std::begin(idKeys), std::end(idKeys),
                            [&](std::string_view key) { return !o[key].isAbsent(); })) {
      skips.skip(index, "none of its identifying keys");
    } else {
      try {
        records.push_back(read(element));
      } catch (const support::json::JsonTypeError& e) {
        skips.skip(index, e.what());
      }
    }
    ++index;
  }
  return records;
}

}  // namespace tarvio::data
