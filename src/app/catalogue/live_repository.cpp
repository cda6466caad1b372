/*
 * Serves the live categories and channel lists of one account from the panel, the local cache and
 * the stores for favorites, recent channels, zaps and parental settings. An ordinary category is
 * read from the cache, or fetched and stored raw, and then presented: radio out, names set,
 * sorted, adult channels hidden, families folded. Each fetch draws a generation ticket before its
 * request and stores the answer only if the ticket still allows it. Presenting, folding or
 * grouping a list of 2000 channels or more runs on a worker, which gets its own or shared data,
 * while database and network calls stay in the coroutine.
 */
#include "catalogue/live_repository.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "catalogue/category_grouping.h"
#include "catalogue/live_category_presentation.h"
#include "catalogue/live_channel_group_service.h"
#include "catalogue/radio_detector.h"
#include "catalogue/timing_mark.h"
#include "data/local/live_stream_list_checks.h"
#include "data/parental/adult_content_detector.h"
#include "data/parental/home_live_channels_filter.h"
#include "data/search/name_sort.h"
#include "data/search/search_folding.h"
#include "support/coro/off_loop.h"
#include "support/text/text_functions.h"

namespace tarvio::catalogue {

using data::LiveCategory;
using data::LiveStream;
using Generations = CatalogueFetchGenerations;

namespace {

// From this many channels on, work over the whole catalogue leaves the UI loop.
constexpr std::size_t kOffLoopChannels = 2000;

LiveCategory virtualCategory(const char* id, const char* name, std::int64_t count) {
  LiveCategory category;
  category.categoryId = id;
  category.categoryName = name;
  category.channelCount = count;
  category.isVirtual = true;
  return category;
}

std::vector<LiveStream> withArchive(const std::vector<LiveStream>& streams) {
  std::vector<LiveStream> out;
  std::copy_if(streams.begin(), streams.end(), std::back_inserter(out),
               [](const LiveStream& s) { return s.tvArchive; });
  return out;
}

// A category's channels as its list shows them before the families are folded: no radio, the
// category's name on each, sorted by name when asked, no adult channel when those are hidden.
// Pure, so a large list is worked on a worker.
std::vector<LiveStream> categoryRows(const std::string& categoryId, const std::string& label,
                                     const std::vector<LiveStream>& streams, bool sortByName,
                                     bool hide) {
  // The radio filter looks names up by category id, so the single category is passed as a map with
  // one entry.
  const std::unordered_map<std::string, std::string> names{{categoryId, label}};
  auto kept = RadioDetector::excludeRadioStreams(streams, names);
  for (auto& stream : kept) stream = stream.copyWith(label);
  kept = data::sortByNameIfEnabled(kept, &LiveStream::name, sortByName);
  if (hide) std::erase_if(kept, [](const LiveStream& s) { return s.isAdult; });
  return kept;
}

void presentAll(std::vector<LiveCategory>& categories, const LiveChannelGroupService& groups) {
  // The context is taken once, so the whole list is presented against the same state of the
  // groups.
  const auto context = LiveCategoryPresentationContext::of(groups);
  for (auto& category : categories) category = applyLiveCategoryPresentation(category, context);
}

}  // namespace

std::int64_t categoryCountOrZero(const std::map<std::string, std::int64_t>& counts,
                                 const std::string& categoryId) {
  const auto it = counts.find(categoryId);
  return it == counts.end() ? 0 : it->second;
}

LiveRepository::LiveRepository(std::int64_t accountId, panel::XtreamCredentials credentials,
                               data::PlaybackUrls urls, bool sortByName,
                               data::DatabaseHelper& database,
                               std::shared_ptr<LiveChannelGroupService> groups,
                               panel::PerformanceMarks* marks, panel::HttpClientProfiles profiles,
                               const support::Clock& clock)
    : m_accountId(accountId),
      m_credentials(std::move(credentials)),
      m_urls(std::move(urls)),
      m_sortByName(sortByName),
      m_marks(marks),
      m_clock(clock),
      m_groups(std::move(groups)),
      m_client(nullptr, profiles),
      m_cache(database, clock),
      m_favorites(database, clock),
      m_recent(database, clock),
      m_parental(database, clock),
      m_zaps(database, clock) {}

LiveRepository::~LiveRepository() = default;

bool LiveRepository::looksLikeBulkNumCache(const std::vector<LiveStream>& streams) {
  return data::looksLikeBulkNumCache(streams);
}

// These ids are made up by the application and mean nothing to the panel. A new one needs an entry
// here, so that warming skips it, and a branch in getStreamsForCategory and
// peekStreamsForCategory, or it would be looked up as an ordinary category.
bool LiveRepository::isVirtualId(std::string_view categoryId) {
  return categoryId == kFavoritesId || categoryId == kRecentId || categoryId == kAllChannelsId ||
         categoryId == kCatchupId;
}

QCoro::Task<bool> LiveRepository::hideAdult() {
  co_return co_await m_parental.shouldHideAdultVod(m_accountId);
}

QCoro::Task<std::vector<LiveStream>> LiveRepository::filterAdultStreams(
    std::vector<LiveStream> streams) {
  // The list is held by value because this call may suspend before the list is read, and a
  // reference could outlive what it refers to.
  if (!co_await hideAdult()) co_return streams;
  std::erase_if(streams, [](const LiveStream& s) { return s.isAdult; });
  co_return streams;
}

QCoro::Task<std::vector<LiveCategory>> LiveRepository::fetchAndCacheCategories() {
  // Drawn before the request, so that mayWrite can judge after the wait whether this answer may
  // still be stored. The caller gets the fetched list either way.
  const auto ticket = Generations::instance().begin(m_accountId, CatalogueKind::live,
                                                    Generations::ListKind::categories);
  const auto fetched = co_await m_client.getLiveCategories(m_credentials);
  auto presented = fetched;
  // The presented form is what gets stored, and getCategories presents it again when it reads the
  // cache. The presentation must therefore cope with its own output as input.
  presentAll(presented, *m_groups);
  if (Generations::instance().mayWrite(ticket))
    co_await m_cache.saveCategories(m_accountId, presented);
  co_return presented;
}

QCoro::Task<std::vector<LiveCategory>> LiveRepository::presentCategories(
    std::vector<LiveCategory> panelCategories) {
  // The counts come from the cache, not from the list passed in, so a refresh has to store new
  // counts before it calls this.
  const auto counts = co_await m_cache.getAllStreamCounts(m_accountId);
  const auto catchups = co_await m_cache.getAllCatchupCounts(m_accountId);
  const auto favorites = co_await m_favorites.count(m_accountId);
  const auto recent = (co_await m_recent.getRecent(m_accountId)).size();
  std::vector<LiveCategory> categories;
  categories.reserve(panelCategories.size());
  for (const auto& category : panelCategories) {
    // The two counts fall back differently: a category without a stored channel count shows 0,
    // while one without a stored catch-up count keeps the value it came with.
    const auto catchup = catchups.find(category.categoryId);
    categories.push_back(category.copyWith(
        std::nullopt, std::nullopt, categoryCountOrZero(counts, category.categoryId),
        catchup == catchups.end() ? category.catchupCount : catchup->second));
  }
  categories = data::sortByNameIfEnabled(categories, &LiveCategory::categoryName, m_sortByName);
  if (co_await hideAdult()) {
    std::erase_if(categories, [](const LiveCategory& c) {
      return data::AdultContentDetector::isAdultText(c.categoryName);
    });
  }
  std::erase_if(categories,
                [](const LiveCategory& c) { return RadioDetector::isRadioCategory(c); });
  // Counts of zero or below add nothing: 120, -1 and 30 give 150.
  std::int64_t all = 0;
  for (const auto& [id, count] : counts) {
    if (count > 0) all += count;
  }
  std::vector<LiveCategory> out;
  // Three extra places for the virtual entries. They are added after sorting and filtering, so
  // they stay at the head of the list and no test on names can remove them.
  out.reserve(categories.size() + 3);
  out.push_back(virtualCategory(kFavoritesId, "★ Favorite", favorites));
  out.push_back(virtualCategory(kRecentId, "🕐 Recent", static_cast<std::int64_t>(recent)));
  out.push_back(virtualCategory(kAllChannelsId, "All Channels", all));
  std::move(categories.begin(), categories.end(), std::back_inserter(out));
  co_return out;
}

QCoro::Task<std::vector<LiveCategory>> LiveRepository::getCategories(bool forceRefresh) {
  const TimingMark mark(m_marks, "live_categories");
  std::vector<LiveCategory> panelCategories;
  if (forceRefresh) {
    panelCategories = co_await fetchAndCacheCategories();
    // Must run before presentCategories, which reads the stored counts. A failure in either fetch
    // is not caught here and ends the call.
    co_await refreshAllCategoryCounts();
  } else {
    auto cached = co_await m_cache.getCategories(m_accountId);
    // An empty cached list counts as a miss and leads to the panel, as a missing one does.
    if (cached && !cached->empty()) {
      presentAll(*cached, *m_groups);
      panelCategories = std::move(*cached);
    } else {
      panelCategories = co_await fetchAndCacheCategories();
    }
  }
  co_return co_await presentCategories(std::move(panelCategories));
}

QCoro::Task<std::vector<LiveCategory>> LiveRepository::getCategoriesFromCache() {
  auto cached = co_await m_cache.getCategories(m_accountId, true);
  // With nothing stored the result is truly empty: even the virtual categories are left out, so a
  // caller can tell it from a catalogue that has entries.
  if (!cached || cached->empty()) co_return std::vector<LiveCategory>{};
  presentAll(*cached, *m_groups);
  co_return co_await presentCategories(std::move(*cached));
}

QCoro::Task<std::vector<LiveStream>> LiveRepository::fetchAndCacheStreams(std::string categoryId) {
  const auto ticket = Generations::instance().begin(m_accountId, CatalogueKind::live,
                                                    Generations::ListKind::category, categoryId);
  // Rows are stored as the panel sent them. Names, sorting and the adult filter are applied on
  // each read, so a changed setting takes effect without a new fetch.
  auto streams = co_await m_client.getLiveStreams(m_credentials, categoryId);
  if (Generations::instance().mayWrite(ticket))
    co_await m_cache.saveStreams(m_accountId, categoryId, streams);
  co_return streams;
}

QCoro::Task<std::vector<LiveStream>> LiveRepository::presentCategoryStreams(
    std::string categoryId, std::optional<std::string> name, std::vector<LiveStream> streams,
    bool hide) {
  // Without a name the category id stands in as the label, on the channels and in the radio check.
  std::string label = name.value_or(categoryId);
  // 1999 channels are handled right here, 2000 go to a worker.
  if (streams.size() < kOffLoopChannels) {
    co_return m_groups->consolidateForDisplay(
        categoryRows(categoryId, label, streams, m_sortByName, hide));
  }
  // A large list is prepared, and folded by families, on workers.
  auto preparing =
      support::offLoop([categoryId = std::move(categoryId), label = std::move(label),
                        streams = std::move(streams), sortByName = m_sortByName, hide] {
        // The shared, constant list lets the folding step read the result without another copy.
        // The lambda owns all its input, including a copy of m_sortByName, so it does not touch
        // the repository from the worker.
        return std::make_shared<const std::vector<LiveStream>>(
            categoryRows(categoryId, label, streams, sortByName, hide));
      });
  auto prepared = co_await std::move(preparing);
  auto folding = m_groups->consolidateForDisplayOffLoop(std::move(prepared));
  co_return co_await std::move(folding);
}

// Folds a list that is already named, sorted and filtered, with the same size limit as
// presentCategoryStreams.
QCoro::Task<std::vector<LiveStream>> LiveRepository::consolidated(std::vector<LiveStream> rows) {
  if (rows.size() < kOffLoopChannels) co_return m_groups->consolidateForDisplay(rows);
  auto folding = m_groups->consolidateForDisplayOffLoop(
      std::make_shared<const std::vector<LiveStream>>(std::move(rows)));
  co_return co_await std::move(folding);
}

QCoro::Task<std::vector<LiveStream>> LiveRepository::getStreamsForCategory(
    std::string categoryId, std::optional<std::string> categoryName, bool forceRefresh) {
  const TimingMark mark(m_marks, "live_streams");
  // Favorites and recent channels come from their own stores and return here, with the adult
  // filter but without folding, and forceRefresh has no effect on them.
  if (categoryId == kFavoritesId) co_return co_await getFavoriteChannels();
  if (categoryId == kRecentId)
    co_return co_await filterAdultStreams(co_await m_recent.getRecent(m_accountId));
  if (categoryId == kCatchupId) co_return co_await getCatchupChannels(forceRefresh);
  if (categoryId == kAllChannelsId) {
    // getAllLiveStreams has already removed radio, set names, sorted and hidden adult channels, so
    // folding is the only step left.
    auto all = co_await getAllLiveStreams(forceRefresh);
    auto folding = consolidated(std::move(all));
    co_return co_await std::move(folding);
  }
  std::optional<std::vector<LiveStream>> streams;
  if (!forceRefresh) {
    streams = co_await m_cache.getStreams(m_accountId, categoryId);
    // An empty list, or one that looksLikeBulkNumCache recognizes, is treated as a miss and
    // fetched again below.
    if (streams && (streams->empty() || looksLikeBulkNumCache(*streams))) streams.reset();
  }
  if (!streams) streams = co_await fetchAndCacheStreams(categoryId);
  // Asked before presenting, because the work on a worker cannot await the parental store.
  const bool hide = co_await hideAdult();
  auto presenting =
      presentCategoryStreams(std::move(categoryId), categoryName, std::move(*streams), hide);
  co_return co_await std::move(presenting);
}

// An ordinary category is answered from the cache alone, and a miss gives an empty list instead of
// a fetch. The lists of all channels and of catch-up go through loadAllStreams(false), which does
// turn to the panel when nothing is stored.
QCoro::Task<std::vector<LiveStream>> LiveRepository::peekStreamsForCategory(
    std::string categoryId, std::optional<std::string> categoryName) {
  if (categoryId == kFavoritesId) co_return co_await getFavoriteChannels();
  if (categoryId == kRecentId)
    co_return co_await filterAdultStreams(co_await m_recent.getRecent(m_accountId));
  if (categoryId == kCatchupId)
    co_return co_await filterAdultStreams(withArchive(co_await loadAllStreams(false)));
  if (categoryId == kAllChannelsId) {
    auto all = co_await getAllLiveStreams(false);
    auto folding = consolidated(std::move(all));
    co_return co_await std::move(folding);
  }
  auto streams = co_await m_cache.getStreams(m_accountId, categoryId);
  if (!streams || streams->empty() || looksLikeBulkNumCache(*streams))
    co_return std::vector<LiveStream>{};
  const bool hide = co_await hideAdult();
  auto presenting =
      presentCategoryStreams(std::move(categoryId), categoryName, std::move(*streams), hide);
  co_return co_await std::move(presenting);
}

QCoro::Task<std::vector<LiveStream>> LiveRepository::readAllStoredStreams() {
  std::vector<LiveStream> all;
  const auto counts = co_await m_cache.getAllStreamCounts(m_accountId);
  // The map is ordered by id as text, so category "10" comes before "2" in the joined list. A
  // category that has a count but no stored list adds nothing.
  for (const auto& [id, count] : counts) {
    auto streams = co_await m_cache.getStreams(m_accountId, id);
    if (streams) std::move(streams->begin(), streams->end(), std::back_inserter(all));
  }
  co_return all;
}

QCoro::Task<std::vector<LiveStream>> LiveRepository::fetchWholeCatalogue() {
  const auto ticket = Generations::instance().begin(m_accountId, CatalogueKind::live,
                                                    Generations::ListKind::wholeCatalogue);
  auto streams = co_await m_client.getLiveStreams(m_credentials);
  // When the ticket no longer allows a write, the list is still returned, but nothing about it is
  // stored.
  if (!Generations::instance().mayWrite(ticket)) co_return streams;
  // A large catalogue is grouped on a worker (a copy of every channel); the worker only reads
  // the list, which comes back to the caller once the counts are stored.
  if (streams.size() < kOffLoopChannels) {
    co_await m_cache.saveStreamCounts(m_accountId, groupByCategory(streams));
    co_return streams;
  }
  auto held = std::make_shared<std::vector<LiveStream>>(std::move(streams));
  auto grouping = support::offLoop([read = std::shared_ptr<const std::vector<LiveStream>>(held)] {
    return groupByCategory(*read);
  });
  auto lists = co_await std::move(grouping);
  auto saving = m_cache.saveStreamCounts(m_accountId, std::move(lists));
  co_await std::move(saving);
  // The list can be moved out now because the worker has finished reading it and the grouped lists
  // hold their own copies.
  co_return std::move(*held);
}

QCoro::Task<std::vector<LiveStream>> LiveRepository::loadAllStreams(bool forceRefresh) {
  // Read even when a refresh is forced, since it is the fallback if the panel fails.
  auto collected = co_await readAllStoredStreams();
  if (!forceRefresh && !collected.empty()) co_return collected;
  try {
    co_return co_await fetchWholeCatalogue();
  } catch (const data::XtreamApiException&) {
    // A panel error reaches the caller only when nothing is stored; otherwise the stored channels
    // are returned below. Other kinds of exception pass through in both cases.
    if (collected.empty()) throw;
  }
  co_return collected;
}

QCoro::Task<std::unordered_map<std::string, std::string>> LiveRepository::categoryNames(
    bool cacheOnly) {
  std::vector<LiveCategory> categories;
  if (cacheOnly) {
    categories = co_await getCategoriesFromCache();
  } else {
    // A dead panel or a stale row must not cost the names: the cached list at any age.
    bool failed = false;
    try {
      categories = co_await getCategories();
    } catch (const data::XtreamApiException&) {
      failed = true;
    }
    // A catch block may not contain co_await, so the flag carries the failure out and the second
    // read happens here.
    if (failed) categories = co_await getCategoriesFromCache();
  }
  std::unordered_map<std::string, std::string> names;
  // The list has been through presentCategories, so radio categories and hidden adult ones have no
  // name in this map, while the virtual entries do.
  for (const auto& category : categories) names.emplace(category.categoryId, category.categoryName);
  co_return names;
}

QCoro::Task<std::vector<LiveStream>> LiveRepository::getAllLiveStreams(bool forceRefresh) {
  auto all = co_await loadAllStreams(forceRefresh);
  auto names = co_await categoryNames(false);
  const bool hide = co_await hideAdult();
  // Read before the list is moved into the lambda below, after which its size can no longer be
  // relied on.
  const bool large = all.size() >= kOffLoopChannels;
  // Pure over what it owns, so the whole catalogue is worked on a worker.
  auto present = [all = std::move(all), names = std::move(names), hide, sortByName = m_sortByName] {
    auto kept = RadioDetector::excludeRadioStreams(all, names);
    for (auto& stream : kept) {
      // A channel whose category is not in the map keeps the category name it already has.
      const auto name = names.find(stream.categoryId);
      if (name != names.end()) stream = stream.copyWith(name->second);
    }
    if (hide) std::erase_if(kept, [](const LiveStream& s) { return s.isAdult; });
    return data::sortByNameIfEnabled(kept, &LiveStream::name, sortByName);
  };
  // The same lambda serves both sizes: a small list runs it in place, a large one moves it to a
  // worker together with the data it owns.
  if (!large) co_return present();
  auto presenting = support::offLoop(std::move(present));
  co_return co_await std::move(presenting);
}

QCoro::Task<std::vector<LiveStream>> LiveRepository::getCatchupChannels(bool forceRefresh) {
  const auto all = co_await loadAllStreams(forceRefresh);
  // The archive flag is tested first, so only channels with an archive are sorted. Families are
  // not folded here, and each variant stays a row of its own.
  auto sorted = data::sortByNameIfEnabled(withArchive(all), &LiveStream::name, m_sortByName);
  co_return co_await filterAdultStreams(std::move(sorted));
}

QCoro::Task<void> LiveRepository::refreshAllCategoryCounts() {
  // The returned list is dropped, as the call is made for the counts it stores. If it throws, the
  // cleanup after it does not run.
  co_await fetchWholeCatalogue();
  co_await m_cache.clearPoisonedStreamLists(m_accountId);
}

QCoro::Task<void> LiveRepository::warmCategoriesFromNetwork(std::vector<std::string> categoryIds) {
  // Names come from the cache alone, so looking up the labels adds no request of its own.
  const auto names = co_await categoryNames(true);
  for (const auto& id : categoryIds) {
    if (id.empty() || isVirtualId(id)) continue;
    const auto name = names.find(id);
    std::optional<std::string> label;
    if (name != names.end()) label = name->second;
    try {
      // The forced refresh skips the cache and stores a new list, which is the purpose here; the
      // presented result is thrown away. The categories are fetched one after another, not side by
      // side.
      co_await getStreamsForCategory(id, label, true);
    } catch (const std::exception&) {
      // One category's failure must not stop the others.
    }
  }
}

QCoro::Task<bool> LiveRepository::hasCachedStreamCatalog() {
  const auto counts = co_await m_cache.getAllStreamCounts(m_accountId);
  // A count can exist without a stored list, so it only picks the candidates. The first category
  // with real rows settles the answer and ends the search.
  for (const auto& [id, count] : counts) {
    if (count <= 0) continue;
    const auto streams = co_await m_cache.getStreams(m_accountId, id);
    if (streams && !streams->empty()) co_return true;
  }
  co_return false;
}

std::vector<LiveStream> LiveRepository::filterStreams(const std::vector<LiveStream>& streams,
                                                      std::string_view text) {
  const std::string query = support::text::trimmed(text);
  // A blank search returns the whole list. Otherwise the trimmed text, such as "hbo" from " hbo ",
  // has to occur in the channel name, the category name or the EPG id.
  if (query.empty()) return streams;
  std::vector<LiveStream> out;
  for (const auto& stream : streams) {
    if (data::searchTextContains(stream.name, query) ||
        data::searchTextContains(stream.categoryName.value_or(""), query) ||
        data::searchTextContains(stream.epgChannelId, query)) {
      out.push_back(stream);
    }
  }
  return out;
}

QCoro::Task<std::vector<LiveStream>> LiveRepository::getFavoriteChannels() {
  co_return co_await filterAdultStreams(co_await m_favorites.getFavorites(m_accountId));
}

QCoro::Task<void> LiveRepository::toggleFavorite(LiveStream channel) {
  // Awaited into a name first: GCC 12 leaks the frame of a co_await in an if condition.
  const bool favorite = co_await m_favorites.isFavorite(m_accountId, channel.streamId);
  if (favorite) {
    co_await m_favorites.removeFavorite(m_accountId, channel.streamId);
  } else {
    co_await m_favorites.addFavorite(m_accountId, channel);
  }
}

QCoro::Task<std::vector<LiveStream>> LiveRepository::stripAdultForHome(
    std::vector<LiveStream> streams) {
  if (streams.empty()) co_return streams;
  // The cached list at any age, so a stale row or a dead panel cannot fail the home rows, and
  // before the adult filter, so a channel of a hidden adult category is still known as one.
  std::unordered_map<std::string, std::string> names;
  if (auto cached = co_await m_cache.getCategories(m_accountId, true)) {
    presentAll(*cached, *m_groups);
    for (const auto& category : *cached) names.emplace(category.categoryId, category.categoryName);
  }
  for (auto& stream : streams) {
    const auto name = names.find(stream.categoryId);
    if (name == names.end()) continue;
    std::string trimmed = support::text::trimmed(name->second);
    // A name made only of spaces is not applied, so the channel keeps its own category name for
    // the filter below.
    if (!trimmed.empty()) stream = stream.copyWith(std::move(trimmed));
  }
  co_return data::HomeLiveChannelsFilter::stripAdult(streams);
}

QCoro::Task<std::vector<LiveStream>> LiveRepository::getRecentChannels() {
  co_return co_await stripAdultForHome(co_await m_recent.getRecent(m_accountId));
}

QCoro::Task<std::vector<LiveStream>> LiveRepository::getZapHistory() {
  co_return co_await stripAdultForHome(co_await m_zaps.getHistory(m_accountId));
}

QCoro::Task<std::optional<LiveStream>> LiveRepository::getPreviousZapChannel(
    std::int64_t currentStreamId) {
  co_return co_await m_zaps.getPreviousChannel(m_accountId, currentStreamId);
}

QCoro::Task<void> LiveRepository::recordWatch(LiveStream channel) {
  // The two stores are written in turn, so a failure in the first leaves the zap unrecorded too.
  co_await m_recent.recordWatch(m_accountId, channel);
  co_await m_zaps.recordZap(m_accountId, channel);
}

std::string LiveRepository::topWatchedKey(const LiveStream& stream) const {
  std::string canonical = m_groups->canonicalEpgId(stream.epgChannelId);
  if (!canonical.empty()) return canonical;
  // Without a canonical EPG id the stream stands for itself: stream 42 gives "id:42". The prefix
  // keeps it apart from an EPG id that is just the number 42.
  return "id:" + std::to_string(stream.streamId);
}

QCoro::Task<std::vector<LiveStream>> LiveRepository::topWatched() {
  // Filtered before counting, so hidden adult channels take up no places and recent ones can fill
  // them.
  auto held = co_await filterAdultStreams(co_await m_zaps.getTopWatchedStreamsByEpg(m_accountId));
  if (held.size() < kTopWatched) {
    const auto recent = co_await filterAdultStreams(co_await m_recent.getRecent(m_accountId));
    for (const auto& channel : recent) {
      if (held.size() >= kTopWatched) break;
      const auto key = topWatchedKey(channel);
      // Compared with everything held so far, including channels just added, so two recent
      // variants with the same key fill one place. With a limit of 10 and 7 held, up to three new
      // keys are taken.
      const bool known = std::any_of(held.begin(), held.end(),
                                     [&](const LiveStream& h) { return topWatchedKey(h) == key; });
      if (!known) held.push_back(channel);
    }
  }
  // Needed when the zap store alone returns more than the limit, since the loop above is then
  // skipped.
  if (held.size() > kTopWatched) held.resize(kTopWatched);
  co_return held;
}

QCoro::Task<std::vector<LiveStream>> LiveRepository::getTopWatchedStreamsByEpg() {
  co_return co_await topWatched();
}

QCoro::Task<std::map<std::string, int>> LiveRepository::getTopWatchedChannelRanksByEpg() {
  const auto top = co_await topWatched();
  std::map<std::string, int> ranks;
  int rank = 1;
  // The rank is the position in the list. A repeated key keeps its first rank but still uses one
  // up: keys A, A, B give A 1 and B 3.
  for (const auto& channel : top) ranks.try_emplace(topWatchedKey(channel), rank++);
  co_return ranks;
}

QCoro::Task<std::map<std::int64_t, LiveStream>> LiveRepository::resolveStreamsByIds(
    std::set<std::int64_t> streamIds) {
  std::map<std::int64_t, LiveStream> found;
  if (streamIds.empty()) co_return found;
  // The ids still missing. Each hit is removed, so the first source that knows a stream supplies
  // it and the later sources are skipped once the set is empty.
  std::set<std::int64_t> wanted = streamIds;
  const auto absorb = [&](const std::vector<LiveStream>& list) {
    for (const auto& stream : list) {
      if (wanted.erase(stream.streamId) > 0) found.emplace(stream.streamId, stream);
      if (wanted.empty()) return;
    }
  };
  absorb(co_await filterAdultStreams(co_await m_recent.getRecent(m_accountId)));
  if (!wanted.empty()) absorb(co_await getFavoriteChannels());
  if (!wanted.empty()) {
    const auto counts = co_await m_cache.getAllStreamCounts(m_accountId);
    int read = 0;
    for (const auto& [id, count] : counts) {
      // The cap limits how many category lists are read, and a category without a stored list
      // counts too: with a cap of 3, the fourth pass stops. Ids not found by then are simply
      // absent from the result, so callers must expect gaps.
      if (wanted.empty() || read++ >= kResolveCategoryCap) break;
      const auto streams = co_await m_cache.getStreams(m_accountId, id);
      if (streams) absorb(*streams);
    }
  }
  co_return found;
}

LiveStream LiveRepository::resolvePlaybackStream(const LiveStream& row) const {
  return m_groups->playbackStream(row);
}

}  // namespace tarvio::catalogue
