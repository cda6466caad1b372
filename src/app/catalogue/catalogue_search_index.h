#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "catalogue/catalogue_fetch_generations.h"

namespace tarvio::catalogue {

// The movie and series indexes' folded names and category names in memory, per account, kind
// and list order, so a search walks memory instead of folding every row in SQLite. It answers
// what the caches' own search answers: the first kCap items, in list order, whose folded name or
// else folded category name holds the folded query. A list is dropped on every write of its
// index (and on a cache drop) and built again by the next search. Each drop also moves the
// kind's epoch on, and a build from rows read before that refuses to store them: a build racing
// a write never leaves rows older than the write. Process-wide; UI thread only, but for fold,
// which is pure.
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
  // Moves on with every drop of the account's kind; taken before the rows of a build are read.
  std::uint64_t epoch(std::int64_t accountId, CatalogueKind kind) const;
  // Rows in list order, read at `readEpoch`; the texts are folded here. Stores nothing and
  // returns false when the kind was dropped since.
  bool build(std::int64_t accountId, CatalogueKind kind, bool byName, std::uint64_t readEpoch,
             std::vector<Row> rows);
  // The folding of build, on rows the caller owns: pure, so it may run on any thread.
  static void fold(std::vector<Row>& rows);
  // build for rows fold has already folded.
  bool storeFolded(std::int64_t accountId, CatalogueKind kind, bool byName, std::uint64_t readEpoch,
                   std::vector<Row> rows);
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
  std::map<std::pair<std::int64_t, CatalogueKind>, std::uint64_t> m_epochs;
};

}  // namespace tarvio::catalogue
