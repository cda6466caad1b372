#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue/catalogue_fetch_generations.h"

namespace tarvio::catalogue {

// The movie and series indexes' folded names and category names in memory, per account, kind
// and list order, so a search walks memory instead of folding every row in SQLite. It answers
// what the caches' own search answers: the first kCap items, in list order, whose folded name or
// else folded category name holds the folded query. A list is dropped on every write of its
// index (and on a cache drop) and built again by the next search. Process-wide; UI thread only.
class CatalogueSearchIndex {
 public:
  static constexpr std::size_t kCap = 80;

  struct Row {
    std::int64_t id = 0;
    std::string name;
    std::string categoryName;
    std::string categoryId;
  };

  static CatalogueSearchIndex& instance();

  bool has(std::int64_t accountId, CatalogueKind kind, bool byName) const;
  // Rows in list order; the texts are folded here.
  void build(std::int64_t accountId, CatalogueKind kind, bool byName, std::vector<Row> rows);
  // The ids of the matches, in list order; none for a blank query.
  std::vector<std::int64_t> search(std::int64_t accountId, CatalogueKind kind, bool byName,
                                   std::string_view query,
                                   const std::optional<std::string>& categoryId) const;
  void drop(std::int64_t accountId, CatalogueKind kind);
  void dropAccount(std::int64_t accountId);
  // Bytes of text held, for figures.
  std::size_t textBytes() const;

 private:
  using Key = std::tuple<std::int64_t, CatalogueKind, bool>;
  std::map<Key, std::vector<Row>> m_lists;
};

}  // namespace tarvio::catalogue
