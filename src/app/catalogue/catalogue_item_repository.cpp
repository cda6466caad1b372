/*
 * Serves one kind's categories, item lists, counts and search from the local cache, and turns to
 * the panel when the cache cannot answer or a refresh is forced. A download takes a generation
 * ticket first, awaits the answer, and saves it only if the ticket may still write; saved items
 * also drop the kind's search index. The cache keeps adult items, and most list methods remove
 * them after reading, so a changed parental setting needs no new download. The traits supply
 * whatever differs between the kinds, such as the fetches, the cache reads and the ids of the
 * virtual categories.
 */
#include "catalogue/catalogue_item_repository.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <unordered_map>
#include <utility>

#include "catalogue/catalogue_fetch_generations.h"
#include "catalogue/catalogue_search_index.h"
#include "catalogue/category_grouping.h"
#include "catalogue/live_repository.h"
#include "catalogue/series_list_traits.h"
#include "catalogue/vod_list_traits.h"
#include "data/parental/adult_content_detector.h"
#include "data/search/name_sort.h"
#include "data/search/search_folding.h"
#include "support/coro/next_turn.h"
#include "support/coro/off_loop.h"
#include "support/text/text_functions.h"

namespace tarvio::catalogue {

using Generations = CatalogueFetchGenerations;

template <class Traits>
CatalogueItemRepository<Traits>::CatalogueItemRepository(
    std::int64_t accountId, panel::XtreamCredentials credentials, bool sortByName,
    data::DatabaseHelper& database, panel::HttpClientProfiles profiles, const support::Clock& clock)
    : m_accountId(accountId),
      m_credentials(std::move(credentials)),
      m_sortByName(sortByName),
      m_client(nullptr, profiles),
      m_cache(database, clock),
      m_favorites(database, clock),
      m_progress(database, clock),
      m_parental(database, clock),
      m_recent(database, clock) {}

template <class Traits>
auto CatalogueItemRepository<Traits>::sorted(std::vector<Item> items) const -> std::vector<Item> {
  if (!m_sortByName) return items;
  return data::sortByNameIfEnabled(items, &Item::name, true);
}

template <class Traits>
auto CatalogueItemRepository<Traits>::labelled(std::vector<Item> items,
                                               const std::optional<std::string>& categoryName,
                                               const std::string& categoryId) const
    -> std::vector<Item> {
  // Without a name the id itself becomes the label, so category 12 labels its items "12". Sorting
  // comes last and leaves the order alone when name sorting is off.
  const std::string label = categoryName.value_or(categoryId);
  for (auto& item : items) item = item.copyWith(label);
  return sorted(std::move(items));
}

template <class Traits>
QCoro::Task<bool> CatalogueItemRepository<Traits>::hideAdult() {
  // Both kinds ask this same setting, so hiding adult movies hides adult series as well.
  co_return co_await m_parental.shouldHideAdultVod(m_accountId);
}

template <class Traits>
auto CatalogueItemRepository<Traits>::filterAdult(std::vector<Item> items)
    -> QCoro::Task<std::vector<Item>> {
  if (!co_await hideAdult()) co_return items;
  std::erase_if(items, [](const Item& item) { return item.isAdult; });
  co_return items;
}

template <class Traits>
QCoro::Task<void> CatalogueItemRepository<Traits>::refreshAllCategoryCounts() {
  // The ticket has to be taken before the first await. Taken after the download, it would look
  // newer than a drop or fetch that happened meanwhile, and an outdated answer could overwrite the
  // cache. Beginning it also bars category fetches of this kind that are still under way.
  const auto ticket = Generations::instance().begin(m_accountId, Traits::kKind,
                                                    Generations::ListKind::wholeCatalogue);
  auto items = co_await Traits::fetchItems(m_client, m_credentials, std::nullopt);
  // A refused answer is discarded without an error, so callers must read the cache afterwards
  // rather than assume that it was replaced.
  if (Generations::instance().mayWrite(ticket)) {
    auto lists = groupByCategory(std::move(items));
    co_await Traits::saveWhole(m_cache, m_accountId, std::move(lists));
    // The drop follows the finished save, so an index built from rows read during the save is
    // discarded too.
    CatalogueSearchIndex::instance().drop(m_accountId, Traits::kKind);
  }
}

template <class Traits>
QCoro::Task<void> CatalogueItemRepository<Traits>::ensureAllCached(bool forceRefresh) {
  // A forced refresh skips the count query and takes the same path as an empty index, which is one
  // full download.
  const auto indexed = forceRefresh ? 0 : co_await Traits::indexedCount(m_cache, m_accountId);
  if (indexed == 0) {
    co_await refreshAllCategoryCounts();
    co_return;
  }
  // Fewer items indexed than the stored counts promise: the index is incomplete.
  const auto promised = co_await Traits::listedCount(m_cache, m_accountId);
  // With 1200 promised and 900 indexed the catalogue is downloaded again; with 1200 of each
  // nothing happens. A promise of 0 gives nothing to compare with, so the index is used as it is.
  if (promised >= 1 && indexed < promised) co_await refreshAllCategoryCounts();
}

template <class Traits>
QCoro::Task<std::int64_t> CatalogueItemRepository<Traits>::countRecentlyAddedCached() {
  // The limit applies before the adult filter and hidden items are not replaced: 50 newest items
  // with 3 hidden count as 47.
  auto newest = co_await m_cache.getRecentlyAdded(m_accountId, kRecentlyAddedLimit);
  if (newest.empty()) co_return 0;
  const auto kept = co_await filterAdult(std::move(newest));
  co_return static_cast<std::int64_t>(kept.size());
}

template <class Traits>
auto CatalogueItemRepository<Traits>::presentCategories(std::vector<Category> panelCategories)
    -> QCoro::Task<std::vector<Category>> {
  // Categories are judged by the text of their name, whereas filterAdult goes by each item's own
  // flag.
  if (co_await hideAdult()) {
    std::erase_if(panelCategories, [](const Category& c) {
      return data::AdultContentDetector::isAdultText(c.categoryName);
    });
  }
  const auto counts = co_await Traits::counts(m_cache, m_accountId);
  const auto favorites = co_await m_favorites.count(m_accountId);
  const auto progress = co_await Traits::countInProgress(m_progress, m_accountId);
  const auto recentlyAdded = co_await countRecentlyAddedCached();
  for (auto& category : panelCategories) {
    category = category.copyWith(categoryCountOrZero(counts, category.categoryId));
  }
  // Sorting happens before the virtual categories are put in front, so those four keep their fixed
  // places whatever their names are.
  panelCategories =
      data::sortByNameIfEnabled(panelCategories, &Category::categoryName, m_sortByName);
  // The total is summed from the stored counts, so counts of 10 and 5 show 15 without reading any
  // item.
  std::int64_t all = 0;
  for (const auto& [id, count] : counts) all += count;
  std::vector<Category> out{
      virtualPanelCategory<Category>(Traits::kAllId, "ALL", all),
      virtualPanelCategory<Category>(Traits::kRecentlyAddedId, "🆕 Recent adăugate", recentlyAdded),
      virtualPanelCategory<Category>(Traits::kFavoritesId, "★ Favorite", favorites),
      virtualPanelCategory<Category>(Traits::kContinueId, "🕐 Continue Watching", progress)};
  std::move(panelCategories.begin(), panelCategories.end(), std::back_inserter(out));
  co_return out;
}

template <class Traits>
auto CatalogueItemRepository<Traits>::getCategories(bool forceRefresh)
    -> QCoro::Task<std::vector<Category>> {
  std::optional<std::vector<Category>> categories;
  if (!forceRefresh) {
    categories = co_await m_cache.getCategories(m_accountId);
    // An empty stored list is treated as missing, so the panel is asked again instead of showing
    // no categories.
    if (categories && categories->empty()) categories.reset();
  }
  if (!categories) {
    const auto ticket = Generations::instance().begin(m_accountId, Traits::kKind,
                                                      Generations::ListKind::categories);
    categories = co_await Traits::fetchCategories(m_client, m_credentials);
    // The fetched list is shown even when the ticket no longer allows saving it.
    if (Generations::instance().mayWrite(ticket)) {
      co_await m_cache.saveCategories(m_accountId, *categories);
    }
    // This must finish before presentCategories runs, because that reads the stored counts which
    // the full download has just renewed.
    if (forceRefresh) co_await refreshAllCategoryCounts();
  }
  co_return co_await presentCategories(std::move(*categories));
}

template <class Traits>
auto CatalogueItemRepository<Traits>::getCategoriesFromCache()
    -> QCoro::Task<std::vector<Category>> {
  auto categories = co_await m_cache.getCategories(m_accountId, true);
  // With nothing stored the result is wholly empty, without even the virtual categories, so a
  // caller can tell it from a cached list.
  if (!categories || categories->empty()) co_return std::vector<Category>{};
  co_return co_await presentCategories(std::move(*categories));
}

template <class Traits>
auto CatalogueItemRepository<Traits>::fetchAndCache(std::string categoryId)
    -> QCoro::Task<std::vector<Item>> {
  const auto ticket = Generations::instance().begin(m_accountId, Traits::kKind,
                                                    Generations::ListKind::category, categoryId);
  auto items = co_await Traits::fetchItems(m_client, m_credentials, categoryId);
  // A stale ticket stops only the save and the index drop; the caller still gets the items it
  // asked for. They are saved unfiltered and unlabelled, as both steps belong to reading.
  if (Generations::instance().mayWrite(ticket)) {
    co_await Traits::saveCategory(m_cache, m_accountId, categoryId, items);
    CatalogueSearchIndex::instance().drop(m_accountId, Traits::kKind);
  }
  co_return items;
}

template <class Traits>
auto CatalogueItemRepository<Traits>::recentlyAddedSlice(std::optional<int> limit, int offset)
    -> QCoro::Task<std::vector<Item>> {
  // The whole newest list is loaded and filtered before it is cut, so the offset counts visible
  // items. With at most 50 of them, offset 40 and limit 20 leave no more than 10.
  const auto newest = co_await recentlyAdded(kRecentlyAddedLimit);
  co_return sliceOf(newest, limit, offset);
}

template <class Traits>
auto CatalogueItemRepository<Traits>::allItemsPage(int limit, int offset)
    -> QCoro::Task<std::vector<Item>> {
  // Limit and offset count stored rows, and the filter runs afterwards: 200 rows with 5 hidden
  // give a page of 195. A short page is therefore no sign of the end, and the next offset must
  // advance by the limit. The order across pages comes from order(); sorted arranges only the rows
  // within this page.
  auto page = co_await Traits::readAll(m_cache, m_accountId, limit, offset, order());
  co_return sorted(co_await filterAdult(std::move(page)));
}

template <class Traits>
auto CatalogueItemRepository<Traits>::itemsForCategory(std::string categoryId,
                                                       std::optional<std::string> categoryName,
                                                       bool forceRefresh, std::optional<int> limit,
                                                       int offset)
    -> QCoro::Task<std::vector<Item>> {
  // Favourites and started items come back whole: limit, offset and forceRefresh have no effect on
  // them.
  if (categoryId == Traits::kFavoritesId)
    co_return co_await filterAdult(co_await m_favorites.getFavorites(m_accountId));
  if (categoryId == Traits::kContinueId)
    co_return co_await filterAdult(co_await Traits::inProgress(m_progress, m_accountId));
  if (categoryId == Traits::kRecentlyAddedId) co_return co_await recentlyAddedSlice(limit, offset);
  if (categoryId == Traits::kAllId) {
    co_await ensureAllCached(forceRefresh);
    const int pageLimit = limit.value_or(kPageSize);
    auto page = co_await allItemsPage(pageLimit, offset);
    // Only an empty first page sets off another download, and only once. At a later offset an
    // empty page simply means that the list has ended.
    if (page.empty() && offset == 0) {
      co_await refreshAllCategoryCounts();
      page = co_await allItemsPage(pageLimit, offset);
    }
    co_return page;
  }
  std::optional<std::vector<Item>> items;
  if (!forceRefresh) {
    // Only a missing result leads to a fetch. A category stored as empty is a valid answer and is
    // returned as such.
    items = co_await Traits::readCategory(m_cache, m_accountId, categoryId, limit, offset, order());
  }
  if (!items) {
    items = co_await fetchAndCache(categoryId);
    // The fetch returns the complete category, so a requested page is read back from the cache,
    // which applies limit, offset and order. If the cache has no such category, for instance
    // because the save was refused, the fetched list is kept.
    if (limit || offset > 0) {
      auto page =
          co_await Traits::readCategory(m_cache, m_accountId, categoryId, limit, offset, order());
      if (page) items = std::move(page);
    }
  }
  co_return labelled(co_await filterAdult(std::move(*items)), categoryName, categoryId);
}

template <class Traits>
auto CatalogueItemRepository<Traits>::peekItemsForCategory(std::string categoryId,
                                                           std::optional<std::string> categoryName,
                                                           std::optional<int> limit)
    -> QCoro::Task<std::vector<Item>> {
  // Both lists are answered before itemsForCategory reaches a step that downloads, so delegating
  // keeps the peek local.
  if (categoryId == Traits::kFavoritesId || categoryId == Traits::kContinueId) {
    co_return co_await itemsForCategory(categoryId, categoryName, false, std::nullopt, 0);
  }
  // A peek reads only the local cache: the newest items as stored, never a catalogue download.
  if (categoryId == Traits::kRecentlyAddedId) {
    co_return sliceOf(co_await recentlyAddedFromCache(kRecentlyAddedLimit), limit, 0);
  }
  if (categoryId == Traits::kAllId) co_return co_await allItemsPage(limit.value_or(kPageSize), 0);
  auto items = co_await Traits::readCategory(m_cache, m_accountId, categoryId, limit, 0, order());
  // A category that was never stored looks the same as an empty one here; itemsForCategory is the
  // call that fetches it.
  if (!items) co_return std::vector<Item>{};
  co_return labelled(co_await filterAdult(std::move(*items)), categoryName, categoryId);
}

template <class Traits>
QCoro::Task<std::int64_t> CatalogueItemRepository<Traits>::countForCategory(
    std::string categoryId) {
  // Only the whole catalogue may need a download before it is counted; the other categories are
  // counted from what is stored.
  if (categoryId == Traits::kAllId) co_await ensureAllCached(false);
  co_return co_await countForCategoryCached(categoryId);
}

template <class Traits>
QCoro::Task<std::int64_t> CatalogueItemRepository<Traits>::countForCategoryCached(
    std::string categoryId) {
  if (categoryId == Traits::kFavoritesId) co_return co_await m_favorites.count(m_accountId);
  if (categoryId == Traits::kContinueId)
    co_return co_await Traits::countInProgress(m_progress, m_accountId);
  if (categoryId == Traits::kRecentlyAddedId) co_return co_await countRecentlyAddedCached();
  if (categoryId == Traits::kAllId) co_return co_await Traits::listedCount(m_cache, m_accountId);
  const auto counts = co_await Traits::counts(m_cache, m_accountId);
  co_return categoryCountOrZero(counts, categoryId);
}

template <class Traits>
auto CatalogueItemRepository<Traits>::searchRows()
    -> QCoro::Task<std::vector<CatalogueSearchIndex::Row>> {
  std::vector<CatalogueSearchIndex::Row> rows;
  // A page at a time, each in its own turn of the loop, so the statements on the loop's thread
  // never hold it for the whole catalogue. A write between pages moves the kind's epoch on, and
  // the caller then stores nothing.
  for (int offset = 0;; offset += kSearchRowsPage) {
    auto page = co_await Traits::readAll(m_cache, m_accountId, kSearchRowsPage, offset, order());
    for (auto& item : page) {
      // The id is read before the name and category are moved out of the item, which is not used
      // again.
      rows.push_back({Traits::id(item), std::move(item.name), item.categoryName.value_or(""),
                      std::move(item.categoryId)});
    }
    // A page that is not full ends the loop: 6000 items take reads of 2500, 2500 and 1000, while
    // exactly 5000 need a third, empty read.
    if (page.size() < static_cast<std::size_t>(kSearchRowsPage)) break;
    co_await support::nextTurn();
  }
  co_return rows;
}

template <class Traits>
auto CatalogueItemRepository<Traits>::search(std::string text,
                                             std::optional<std::string> categoryId)
    -> QCoro::Task<std::vector<Item>> {
  co_await ensureAllCached(false);
  // The whole catalogue is a virtual category whose id no stored category stands for, so searching
  // in it means searching without a category.
  if (categoryId == Traits::kAllId) categoryId.reset();
  auto& index = CatalogueSearchIndex::instance();
  const bool byName = m_sortByName;
  if (!index.has(m_accountId, Traits::kKind, byName)) {
    // The epoch must be read before the first row. Read later, it would already include a write
    // made between pages, and storeFolded would accept rows older than that write.
    const auto epoch = index.epoch(m_accountId, Traits::kKind);
    auto rows = co_await searchRows();
    // Folding a whole catalogue's texts would hold the loop: it runs on a worker.
    auto folding = support::offLoop([rows = std::move(rows)]() mutable {
      CatalogueSearchIndex::fold(rows);
      // The rows are a capture, not a local variable, so without the explicit move the whole set
      // would be copied on return.
      return std::move(rows);
    });
    rows = co_await std::move(folding);
    if (!index.storeFolded(m_accountId, Traits::kKind, byName, epoch, std::move(rows))) {
      // The index was written while it was read: the rows may be older than that write, so the
      // cache answers this search itself.
      co_return co_await filterAdult(
          co_await Traits::searchCache(m_cache, m_accountId, text, categoryId, order()));
    }
  }
  const auto ids = index.search(m_accountId, Traits::kKind, byName, text, categoryId);
  if (ids.empty()) co_return std::vector<Item>{};
  // The index returns ids in result order and the rows are fetched separately, so they are matched
  // by id rather than by position. For ids 7, 3, 9 with rows found for 3 and 7, the result is 7,
  // 3; an id without a row is left out.
  std::unordered_map<std::int64_t, Item> byId;
  for (auto& item : co_await Traits::readByIds(m_cache, m_accountId, ids))
    byId.emplace(Traits::id(item), std::move(item));
  std::vector<Item> found;
  for (const auto id : ids) {
    if (auto hit = byId.find(id); hit != byId.end()) found.push_back(std::move(hit->second));
  }
  // The index also holds adult items, so hiding them happens here and a change of the setting
  // needs no rebuild.
  co_return co_await filterAdult(std::move(found));
}

template <class Traits>
auto CatalogueItemRepository<Traits>::filter(const std::vector<Item>& items, std::string_view text)
    -> std::vector<Item> {
  const std::string query = support::text::trimmed(text);
  if (query.empty()) return items;
  std::vector<Item> out;
  // Works on the list in memory and keeps its order. An item without a category name can match by
  // its own name only.
  for (const auto& item : items) {
    if (data::searchTextContains(item.name, query) ||
        data::searchTextContains(item.categoryName.value_or(""), query)) {
      out.push_back(item);
    }
  }
  return out;
}

template <class Traits>
auto CatalogueItemRepository<Traits>::recentlyAdded(int limit) -> QCoro::Task<std::vector<Item>> {
  co_await ensureAllCached(false);
  auto newest = co_await m_cache.getRecentlyAdded(m_accountId, limit);
  // Emptiness is tested before the adult filter, so a list whose items are all hidden does not set
  // off a download. After one refresh the second answer is final, even if empty.
  if (newest.empty()) {
    co_await refreshAllCategoryCounts();
    newest = co_await m_cache.getRecentlyAdded(m_accountId, limit);
  }
  co_return co_await filterAdult(std::move(newest));
}

template <class Traits>
auto CatalogueItemRepository<Traits>::recentlyAddedFromCache(int limit)
    -> QCoro::Task<std::vector<Item>> {
  // Unlike recentlyAdded, this skips ensureAllCached and the retry, so an empty cache gives an
  // empty list at once.
  co_return co_await filterAdult(co_await m_cache.getRecentlyAdded(m_accountId, limit));
}

template <class Traits>
auto CatalogueItemRepository<Traits>::cachedByIds(std::vector<std::int64_t> ids)
    -> QCoro::Task<std::vector<Item>> {
  if (ids.empty()) co_return std::vector<Item>{};
  // Nothing here restores the order of the given ids; a caller that depends on it has to match by
  // id, as resolveTopItems does.
  co_return co_await filterAdult(co_await Traits::readByIds(m_cache, m_accountId, ids));
}

template <class Traits>
auto CatalogueItemRepository<Traits>::resolveCached(std::int64_t id)
    -> QCoro::Task<std::optional<Item>> {
  // Zero and negative ids count as no item and cost no query. The adult filter is left out on
  // purpose of the result: isAdultForHome must be able to see the very items it would remove.
  if (id <= 0) co_return std::nullopt;
  const std::vector<std::int64_t> ids{id};
  auto found = co_await Traits::readByIds(m_cache, m_accountId, ids);
  if (found.empty()) co_return std::nullopt;
  co_return std::move(found.front());
}

template <class Traits>
QCoro::Task<bool> CatalogueItemRepository<Traits>::isAdultForHome(std::int64_t id) {
  const auto item = co_await resolveCached(id);
  // An id that is not in the cache gives false.
  co_return item&& Traits::isAdultForHome(*item);
}

template <class Traits>
auto CatalogueItemRepository<Traits>::resolveTopItems(std::vector<data::TopContentItem> items)
    -> QCoro::Task<std::vector<Item>> {
  std::vector<Item> out;
  if (items.empty()) co_return out;
  std::vector<std::int64_t> ids;
  for (const auto& item : items) ids.push_back(item.streamId);
  std::unordered_map<std::int64_t, Item> cached;
  for (auto& item : co_await cachedByIds(ids)) cached.emplace(Traits::id(item), std::move(item));
  std::set<std::int64_t> taken;
  for (const auto& item : items) {
    // A repeated stream keeps its first place only. For streams 5, 8, 5 with just 8 cached, the
    // result is a placeholder for 5 followed by the cached 8.
    if (!taken.insert(item.streamId).second) continue;
    const auto hit = cached.find(item.streamId);
    out.push_back(hit != cached.end() ? hit->second : Traits::placeholder(item));
  }
  co_return out;
}

template <class Traits>
auto CatalogueItemRepository<Traits>::favorites() -> QCoro::Task<std::vector<Item>> {
  // Returns the stored favourites unfiltered, unlike itemsForCategory with the favourites id.
  co_return co_await m_favorites.getFavorites(m_accountId);
}

template <class Traits>
QCoro::Task<void> CatalogueItemRepository<Traits>::toggleFavorite(Item item) {
  const auto id = Traits::id(item);
  // Awaited into a name first: GCC 12 leaks the frame of a co_await in an if condition.
  const bool favorite = co_await m_favorites.isFavorite(m_accountId, id);
  if (favorite) {
    co_await m_favorites.removeFavorite(m_accountId, id);
  } else {
    co_await m_favorites.addFavorite(m_accountId, item);
  }
}

template <class Traits>
QCoro::Task<bool> CatalogueItemRepository<Traits>::hasCachedCatalog() {
  // Uses the same indexed count as ensureAllCached, so stored categories alone do not make a
  // catalogue.
  co_return co_await Traits::indexedCount(m_cache, m_accountId) > 0;
}

// The method bodies live in this source file, so other files can link only against the kinds
// instantiated here; a further traits class needs its own line.
template class CatalogueItemRepository<VodListTraits>;
template class CatalogueItemRepository<SeriesListTraits>;

}  // namespace tarvio::catalogue
