#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace tarvio::catalogue {

enum class CatalogueKind { live, vod, series };

// Which panel fetch may still write the catalogue cache. A fetch takes a ticket when it begins
// and writes its answer only while the ticket is current: no newer fetch of its list began (for
// one category, no newer whole-catalogue fetch either) and the account's cache was not dropped
// since. Without it the slower of two overlapping fetches would win. Process-wide, as providers
// recreate repositories; UI thread only.
class CatalogueFetchGenerations {
 public:
  // The list a fetch fills: the category list, one category's items, or the whole catalogue.
  enum class ListKind { categories, category, wholeCatalogue };
  struct Ticket {
    std::int64_t accountId = 0;
    CatalogueKind kind = CatalogueKind::live;
    ListKind list = ListKind::categories;
    std::string categoryId;
    std::uint64_t generation = 0;
  };

  static CatalogueFetchGenerations& instance();

  Ticket begin(std::int64_t accountId, CatalogueKind kind, ListKind list,
               std::string categoryId = {});
  bool mayWrite(const Ticket& ticket) const;
  // A cache drop of the account: every fetch begun before it writes nothing.
  void dropped(std::int64_t accountId);

 private:
  using Key = std::tuple<std::int64_t, CatalogueKind, ListKind, std::string>;
  std::uint64_t latest(const Key& key) const;

  std::uint64_t m_counter = 0;
  std::map<Key, std::uint64_t> m_latest;
  std::map<std::int64_t, std::uint64_t> m_drops;
};

}  // namespace tarvio::catalogue
