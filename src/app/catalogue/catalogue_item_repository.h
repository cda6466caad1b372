#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QCoro/QCoroTask>

#include "catalogue/catalogue_search_index.h"
#include "data/local/continue_watching_dao.h"
#include "data/local/database_helper.h"
#include "data/local/parental_settings_dao.h"
#include "data/local/recent_content_dao.h"
#include "data/records/top_content_item.h"
#include "panel/http_client_factory.h"
#include "panel/xtream_api_client.h"
#include "panel/xtream_credentials.h"
#include "support/time/clock.h"

namespace tarvio::catalogue {

// The list rules movies and series share, over one kind's traits (VodListTraits,
// SeriesListTraits): cache-first categories led by four virtual ones, pages of the
// whole-catalogue index, counts, search through the in-memory index, the newest items,
// favourites and top items. Owns the kind's panel client and data-access objects, which the
// repository of the kind borrows for what only it does. UI thread only.
template <class Traits>
class CatalogueItemRepository {
 public:
  using Item = typename Traits::Item;
  using Category = typename Traits::Category;
  using Order = typename Traits::Order;
  static constexpr int kPageSize = 200;
  // Rows the search index reads in one turn of the loop.
  static constexpr int kSearchRowsPage = 2500;
  static constexpr int kRecentlyAddedLimit = 50;

  CatalogueItemRepository(std::int64_t accountId, panel::XtreamCredentials credentials,
                          bool sortByName, data::DatabaseHelper& database,
                          panel::HttpClientProfiles profiles, const support::Clock& clock);

  std::int64_t accountId() const { return m_accountId; }
  const panel::XtreamCredentials& credentials() const { return m_credentials; }
  panel::XtreamApiClient& client() { return m_client; }
  typename Traits::Cache& cache() { return m_cache; }
  data::ContinueWatchingDao& progress() { return m_progress; }
  data::RecentContentDao& recent() { return m_recent; }
  Order order() const { return Traits::order(m_sortByName); }

  QCoro::Task<std::vector<Category>> getCategories(bool forceRefresh);
  QCoro::Task<std::vector<Category>> getCategoriesFromCache();
  QCoro::Task<std::vector<Item>> itemsForCategory(std::string categoryId,
                                                  std::optional<std::string> categoryName,
                                                  bool forceRefresh, std::optional<int> limit,
                                                  int offset);
  QCoro::Task<std::vector<Item>> peekItemsForCategory(std::string categoryId,
                                                      std::optional<std::string> categoryName,
                                                      std::optional<int> limit);
  QCoro::Task<std::int64_t> countForCategory(std::string categoryId);
  QCoro::Task<std::int64_t> countForCategoryCached(std::string categoryId);
  QCoro::Task<std::vector<Item>> search(std::string text, std::optional<std::string> categoryId);
  // The items whose name or category name holds the trimmed text, folded; all for a blank one.
  static std::vector<Item> filter(const std::vector<Item>& items, std::string_view text);
  QCoro::Task<std::vector<Item>> recentlyAdded(int limit);
  QCoro::Task<std::vector<Item>> recentlyAddedFromCache(int limit);
  QCoro::Task<std::vector<Item>> cachedByIds(std::vector<std::int64_t> ids);
  QCoro::Task<std::optional<Item>> resolveCached(std::int64_t id);
  QCoro::Task<bool> isAdultForHome(std::int64_t id);
  QCoro::Task<std::vector<Item>> resolveTopItems(std::vector<data::TopContentItem> items);
  QCoro::Task<std::vector<Item>> favorites();
  QCoro::Task<void> toggleFavorite(Item item);
  QCoro::Task<bool> hasCachedCatalog();
  QCoro::Task<void> refreshAllCategoryCounts();
  // Without the adult items when the account hides them.
  QCoro::Task<std::vector<Item>> filterAdult(std::vector<Item> items);

 private:
  QCoro::Task<void> ensureAllCached(bool forceRefresh);
  // Every item's id, name and category as rows of the search index, unfolded, in list order.
  QCoro::Task<std::vector<CatalogueSearchIndex::Row>> searchRows();
  QCoro::Task<std::vector<Item>> fetchAndCache(std::string categoryId);
  QCoro::Task<bool> hideAdult();
  QCoro::Task<std::vector<Category>> presentCategories(std::vector<Category> panelCategories);
  QCoro::Task<std::int64_t> countRecentlyAddedCached();
  QCoro::Task<std::vector<Item>> recentlyAddedSlice(std::optional<int> limit, int offset);
  QCoro::Task<std::vector<Item>> allItemsPage(int limit, int offset);
  std::vector<Item> labelled(std::vector<Item> items,
                             const std::optional<std::string>& categoryName,
                             const std::string& categoryId) const;
  std::vector<Item> sorted(std::vector<Item> items) const;

  std::int64_t m_accountId;
  panel::XtreamCredentials m_credentials;
  bool m_sortByName;
  panel::XtreamApiClient m_client;
  typename Traits::Cache m_cache;
  typename Traits::Favorites m_favorites;
  data::ContinueWatchingDao m_progress;
  data::ParentalSettingsDao m_parental;
  data::RecentContentDao m_recent;
};

}  // namespace tarvio::catalogue
