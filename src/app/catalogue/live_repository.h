/*
 * Joins a panel client and five local data objects into one asynchronous source of live channel
 * lists for a single account. Work that may wait is returned as a QCoro task to be awaited; the
 * private tasks are steps for that work, such as fetching, storing, hiding adult rows and folding
 * families. The account, credentials, URLs and sort choice come in through the constructor and no
 * public method takes others, so another account needs another object. An unfinished task still
 * works on this object's members, so the repository has to outlive it.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <QCoro/QCoroTask>

#include "catalogue/catalogue_fetch_generations.h"
#include "data/local/channel_zap_history_dao.h"
#include "data/local/database_helper.h"
#include "data/local/favorite_live_dao.h"
#include "data/local/live_cache_dao.h"
#include "data/local/parental_settings_dao.h"
#include "data/local/recent_channels_dao.h"
#include "data/records/live_category.h"
#include "data/records/live_stream.h"
#include "data/records/playback_urls.h"
#include "panel/http_client_factory.h"
#include "panel/performance_marks.h"
#include "panel/xtream_api_client.h"
#include "panel/xtream_credentials.h"
#include "support/time/clock.h"

namespace tarvio::catalogue {

// A shared_ptr member needs no more than this declaration; code that calls into the service has to
// include its full header.
class LiveChannelGroupService;

// The count stored under the category id, 0 when it has none.
std::int64_t categoryCountOrZero(const std::map<std::string, std::int64_t>& counts,
                                 const std::string& categoryId);

// Cache-first access to one account's live catalogue and its live library (favourites, recent
// channels, zap history). Holds no catalogue state: every answer is read from the cache or the
// panel, and every panel list is stored before it is returned, unless a newer fetch of the same
// list or a cache drop came in between. UI thread only.
class LiveRepository {
 public:
  // These four ids have the same string type as panel category ids, so a panel category with the
  // same text could not be told apart from them.
  static constexpr const char* kFavoritesId = "__favorites__";
  static constexpr const char* kRecentId = "__recent__";
  static constexpr const char* kAllChannelsId = "__all_channels__";
  static constexpr const char* kCatchupId = "__catchup__";
  // In milliseconds: 21,600,000 / 3,600,000 = 6 hours.
  static constexpr std::int64_t kCategoriesFreshMs = 21'600'000;
  static constexpr int kResolveCategoryCap = 32;
  static constexpr int kTopWatched = 3;

  // groups is the family index the lists are folded and ranked by (the frame's
  // liveChannelGroupServiceProvider), kept alive; marks (optional) are borrowed.
  LiveRepository(std::int64_t accountId, panel::XtreamCredentials credentials,
                 data::PlaybackUrls urls, bool sortByName, data::DatabaseHelper& database,
                 std::shared_ptr<LiveChannelGroupService> groups,
                 panel::PerformanceMarks* marks = nullptr, panel::HttpClientProfiles profiles = {},
                 const support::Clock& clock = support::Clock::system());
  // Declaring the destructor also keeps the compiler from generating move operations for this
  // class.
  ~LiveRepository();

  // The reference points into this object; copy the value if it has to last longer than the
  // repository.
  const data::PlaybackUrls& urls() const { return m_urls; }

  QCoro::Task<std::vector<data::LiveCategory>> getCategories(bool forceRefresh = false);
  QCoro::Task<std::vector<data::LiveCategory>> getCategoriesFromCache();
  // Both strings are taken by value, so the task owns them and a caller's temporaries may go while
  // it waits. nullopt means no name was given; an empty string counts as a given name.
  QCoro::Task<std::vector<data::LiveStream>> getStreamsForCategory(
      std::string categoryId, std::optional<std::string> categoryName = std::nullopt,
      bool forceRefresh = false);
  QCoro::Task<std::vector<data::LiveStream>> peekStreamsForCategory(
      std::string categoryId, std::optional<std::string> categoryName = std::nullopt);
  QCoro::Task<std::vector<data::LiveStream>> getAllLiveStreams(bool forceRefresh = false);
  QCoro::Task<std::vector<data::LiveStream>> getCatchupChannels(bool forceRefresh = false);
  // A task without a value still carries an exception: awaiting it rethrows, dropping it loses the
  // error.
  QCoro::Task<void> refreshAllCategoryCounts();
  QCoro::Task<void> warmCategoriesFromNetwork(std::vector<std::string> categoryIds);
  QCoro::Task<bool> hasCachedStreamCatalog();
  // Static, so it works on a list already in hand, without a cache or panel; the input stays
  // unchanged and the matches are copies.
  static std::vector<data::LiveStream> filterStreams(const std::vector<data::LiveStream>& streams,
                                                     std::string_view text);

  QCoro::Task<std::vector<data::LiveStream>> getFavoriteChannels();
  QCoro::Task<void> toggleFavorite(data::LiveStream channel);
  QCoro::Task<std::vector<data::LiveStream>> getRecentChannels();
  // Passes on the very same task, so a change to getRecentChannels() changes the Home list too.
  QCoro::Task<std::vector<data::LiveStream>> getRecentChannelsForHome() {
    return getRecentChannels();
  }
  QCoro::Task<std::vector<data::LiveStream>> getZapHistory();
  QCoro::Task<std::vector<data::LiveStream>> getZapHistoryForHome() { return getZapHistory(); }
  // May come back empty, so test the result before using the channel.
  QCoro::Task<std::optional<data::LiveStream>> getPreviousZapChannel(std::int64_t currentStreamId);
  QCoro::Task<void> recordWatch(data::LiveStream channel);
  QCoro::Task<std::vector<data::LiveStream>> getTopWatchedStreamsByEpg();
  QCoro::Task<std::map<std::string, int>> getTopWatchedChannelRanksByEpg();
  // The set drops repeated ids before any lookup. Read the result with find(): operator[] would
  // insert a blank stream for an id that is not in it.
  QCoro::Task<std::map<std::int64_t, data::LiveStream>> resolveStreamsByIds(
      std::set<std::int64_t> streamIds);
  // Not a task: it answers at once, and it returns a new row while the one passed in stays as it
  // was.
  data::LiveStream resolvePlaybackStream(const data::LiveStream& row) const;

  static bool looksLikeBulkNumCache(const std::vector<data::LiveStream>& streams);
  static bool isVirtualId(std::string_view categoryId);

 private:
  QCoro::Task<std::vector<data::LiveCategory>> fetchAndCacheCategories();
  QCoro::Task<std::vector<data::LiveCategory>> presentCategories(
      std::vector<data::LiveCategory> panelCategories);
  QCoro::Task<std::vector<data::LiveStream>> fetchAndCacheStreams(std::string categoryId);
  QCoro::Task<std::vector<data::LiveStream>> loadAllStreams(bool forceRefresh);
  QCoro::Task<std::vector<data::LiveStream>> fetchWholeCatalogue();
  QCoro::Task<std::vector<data::LiveStream>> readAllStoredStreams();
  QCoro::Task<bool> hideAdult();
  // Takes the list by value so that a caller can move a large one in instead of copying it.
  QCoro::Task<std::vector<data::LiveStream>> filterAdultStreams(
      std::vector<data::LiveStream> streams);
  QCoro::Task<std::vector<data::LiveStream>> stripAdultForHome(
      std::vector<data::LiveStream> streams);
  QCoro::Task<std::unordered_map<std::string, std::string>> categoryNames(bool cacheOnly);
  // The adult choice comes in as a plain bool, so this step need not await hideAdult() itself.
  QCoro::Task<std::vector<data::LiveStream>> presentCategoryStreams(
      std::string categoryId, std::optional<std::string> name,
      std::vector<data::LiveStream> streams, bool hide);
  // The rows folded by families; a large list's names are read on a worker first.
  QCoro::Task<std::vector<data::LiveStream>> consolidated(std::vector<data::LiveStream> rows);
  QCoro::Task<std::vector<data::LiveStream>> topWatched();
  std::string topWatchedKey(const data::LiveStream& stream) const;

  // Members are built in this order, whatever order the constructor lists them in, so one that is
  // built from another has to stay below it.
  std::int64_t m_accountId;
  panel::XtreamCredentials m_credentials;
  data::PlaybackUrls m_urls;
  bool m_sortByName;
  // Null when the caller passed no marks, so check it before use.
  panel::PerformanceMarks* m_marks;
  // Held by reference: a clock passed in must outlive the repository, and the reference also rules
  // out assigning one repository to another.
  const support::Clock& m_clock;
  std::shared_ptr<LiveChannelGroupService> m_groups;
  panel::XtreamApiClient m_client;
  data::LiveCacheDao m_cache;
  data::FavoriteLiveDao m_favorites;
  data::RecentChannelsDao m_recent;
  data::ParentalSettingsDao m_parental;
  data::ChannelZapHistoryDao m_zaps;
};

}  // namespace tarvio::catalogue
