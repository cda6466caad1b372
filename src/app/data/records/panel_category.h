#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "support/json/lenient.h"
#include "support/json/value.h"
#include "support/json/writer.h"

namespace tarvio::data {

// A movie or series category: the two share fields, reading rules and JSON form but stay
// distinct types (VodCategory, SeriesCategory). `Kind` gives the record's name for messages.
template <class Kind>
struct PanelCategory {
  std::string categoryId{};
  std::string categoryName{};
  std::int64_t parentId = 0;
  std::optional<std::int64_t> itemCount{};  // set from the cache's per-category counts
  bool isVirtual = false;                   // the repository's own categories only

  static PanelCategory fromJson(const support::json::Value& v) {
    support::json::requireObject(v, Kind::kName);
    const support::json::Object o(v);
    return PanelCategory{
        .categoryId = support::json::textOf(o, "category_id"),
        .categoryName = support::json::text(o, "category_name"),
        .parentId = support::json::asInt(o, "parent_id"),
    };
  }

  // Exactly category_id, category_name and parent_id: the count and the flag are not stored.
  void toJson(support::json::Writer& w) const {
    w.beginObject()
        .field("category_id", categoryId)
        .field("category_name", categoryName)
        .field("parent_id", parentId)
        .endObject();
  }

  std::string toJson() const {
    support::json::Writer w;
    toJson(w);
    return w.take();
  }

  PanelCategory copyWith(std::optional<std::int64_t> newItemCount) const {
    PanelCategory copy = *this;
    if (newItemCount) copy.itemCount = newItemCount;
    return copy;
  }

  bool operator==(const PanelCategory&) const = default;
};

}  // namespace tarvio::data
