/*
 * Answers substring searches over rows held in a map, where account, kind and list order form the
 * key. A caller takes the epoch, reads its rows, then hands them to build, or folds them itself
 * and passes them to storeFolded. Dropping a kind erases its lists and raises its epoch, which is
 * how a store recognises rows that were read too early.
 */
#include "catalogue/catalogue_search_index.h"

#include "data/search/search_folding.h"
#include "support/json/number_text.h"

namespace tarvio::catalogue {

CatalogueSearchIndex& CatalogueSearchIndex::instance() {
  static CatalogueSearchIndex index;
  return index;
}

bool CatalogueSearchIndex::has(std::int64_t accountId, CatalogueKind kind, bool byName) const {
  return m_lists.count(Key{accountId, kind, byName}) > 0;
}

// A kind that was never dropped has no entry and reads as 0, so a first build needs no set-up.
std::uint64_t CatalogueSearchIndex::epoch(std::int64_t accountId, CatalogueKind kind) const {
  const auto it = m_epochs.find({accountId, kind});
  return it == m_epochs.end() ? 0 : it->second;
}

bool CatalogueSearchIndex::build(std::int64_t accountId, CatalogueKind kind, bool byName,
                                 std::uint64_t readEpoch, std::vector<Row> rows) {
  // Checked here as well as in storeFolded, so that stale rows are turned away before the work of
  // folding them.
  if (epoch(accountId, kind) != readEpoch) return false;
  fold(rows);
  return storeFolded(accountId, kind, byName, readEpoch, std::move(rows));
}

void CatalogueSearchIndex::fold(std::vector<Row>& rows) {
  // The category id is left unfolded, because search compares it exactly with the id it is given.
  std::string folded;
  for (auto& row : rows) {
    data::foldForSearch(row.name, folded);
    row.name = folded;
    data::foldForSearch(row.categoryName, folded);
    row.categoryName = folded;
  }
}

bool CatalogueSearchIndex::storeFolded(std::int64_t accountId, CatalogueKind kind, bool byName,
                                       std::uint64_t readEpoch, std::vector<Row> rows) {
  if (epoch(accountId, kind) != readEpoch) return false;
  // Replaces a list already held under the key. An empty list is stored too, and has then reports
  // it as present.
  m_lists[Key{accountId, kind, byName}] = std::move(rows);
  return true;
}

std::vector<std::int64_t> CatalogueSearchIndex::search(
    std::int64_t accountId, CatalogueKind kind, bool byName, std::string_view query,
    const std::optional<std::string>& categoryId) const {
  std::vector<std::int64_t> found;
  const std::string folded = data::foldForSearch(support::json::trimWhitespace(query));
  const auto list = m_lists.find(Key{accountId, kind, byName});
  // An empty folded query has to stop here: find succeeds at position 0 for an empty text, so
  // every row would match.
  if (folded.empty() || list == m_lists.end()) return found;
  for (const auto& row : list->second) {
    // Filtering comes before the count, so kCap limits the matches within the category, not the
    // rows looked at.
    if (categoryId && row.categoryId != *categoryId) continue;
    if (row.name.find(folded) != std::string::npos ||
        row.categoryName.find(folded) != std::string::npos) {
      found.push_back(row.id);
      if (found.size() == kCap) break;
    }
  }
  return found;
}

void CatalogueSearchIndex::drop(std::int64_t accountId, CatalogueKind kind) {
  m_lists.erase(Key{accountId, kind, false});
  m_lists.erase(Key{accountId, kind, true});
  // Raised even when no list was held, since a build may stand between its read and its store. The
  // first drop moves a missing entry from 0 to 1, which refuses rows read at epoch 0.
  ++m_epochs[{accountId, kind}];
}

void CatalogueSearchIndex::dropAccount(std::int64_t accountId) {
  for (const auto kind : {CatalogueKind::live, CatalogueKind::vod, CatalogueKind::series}) {
    drop(accountId, kind);
  }
}

std::size_t CatalogueSearchIndex::textBytes() const {
  std::size_t bytes = 0;
  for (const auto& [key, rows] : m_lists) {
    for (const auto& row : rows)
      bytes += row.name.size() + row.categoryName.size() + row.categoryId.size();
  }
  return bytes;
}

}  // namespace tarvio::catalogue
