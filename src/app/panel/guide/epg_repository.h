#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include <QFuture>

#include "data/local/database_helper.h"
#include "data/local/epg_cache_dao.h"
#include "data/local/epg_settings_dao.h"
#include "data/local/epg_xmltv_cache_dao.h"
#include "data/records/epg_entry.h"
#include "data/records/epg_settings.h"
#include "data/records/live_stream.h"
#include "panel/guide/epg_channel_lookup.h"
#include "panel/guide/short_epg_index.h"
#include "panel/guide/xmltv_service.h"
#include "panel/xtream_api_client.h"
#include "panel/xtream_credentials.h"
#include "support/time/clock.h"

namespace tarvio::panel {

// The result of a coverage count.
struct EpgCoverageStats {
  int totalStreams = 0;                        // channels examined
  int streamsWithTitle = 0;                    // channels with a programme on air that has a title
  std::map<std::string, int> countBySource{};  // by the entry's source; "Fallback" for none

  bool operator==(const EpgCoverageStats&) const = default;
};

// What the local indexes give for a list of channels.
struct EpgHydration {
  std::map<std::int64_t, std::optional<data::EpgEntry>> next{};  // the next programme, or none
  std::map<std::int64_t, data::EpgEntry> now{};                  // the programme on air
};

// What the repository uses besides the panel; each left empty takes the process-wide one.
struct EpgRepositoryServices {
  data::DatabaseHelper* database = nullptr;
  const support::Clock* clock = nullptr;
  std::shared_ptr<const EpgChannelLookup> lookup{};
  XmltvServiceOptions xmltv{};
  ShortEpgIndex::Bounds shortIndex{};
};

// The programme guide of one panel account: a channel's grid, the programme on air, and now and
// next for many channels, each from the guide caches when they are good enough, else from the
// panel (simple data table, short EPG), then the XMLTV source of the guide settings. What comes
// is written back to the caches and to two in-memory indexes (stream id -> entries from the
// short-EPG cache, channel key -> entries from the XMLTV cache). The short-EPG index keeps only
// the head of each channel's guide and a bounded number of channels (ShortEpgIndex); a grid is
// read from the cache. Channels of one family share their guide. Time-outs are those of the
// panel client and the XMLTV loader.
//
// UI thread only. Owned through std::shared_ptr: background work (refreshes, prefetches) keeps
// the repository alive until it ends.
class EpgRepository : public std::enable_shared_from_this<EpgRepository> {
 public:
  static constexpr std::size_t kGridMinEntries = 80;  // a cached list this long is a grid
  static constexpr int kGridEpgLimit = 200;
  static constexpr int kNowEpgLimit = 8;
  static constexpr std::size_t kBatchSize = 5;  // channels asked at once by the batch operations
  // Channels a hydration takes back from the cache after the index dropped them; the rest come
  // back through the refreshes, which read the cache before the panel.
  static constexpr std::size_t kTakeBackPerHydration = 40;

  // api may be null: a client of its own with default settings is made.
  static std::shared_ptr<EpgRepository> create(std::int64_t accountId,
                                               std::shared_ptr<XtreamApiClient> api,
                                               XtreamCredentials credentials,
                                               EpgRepositoryServices services = {});
  EpgRepository(const EpgRepository&) = delete;
  EpgRepository& operator=(const EpgRepository&) = delete;

  // The channel's guide. Never fails while a cached list exists; without one, a failure of the
  // panel or of the XMLTV source is thrown after it is logged.
  QCoro::Task<std::vector<data::EpgEntry>> getGridForStream(
      std::int64_t streamId, std::optional<data::LiveStream> stream = std::nullopt);
  // From the indexes and caches only; empty when none.
  QCoro::Task<std::vector<data::EpgEntry>> getCachedGridForStream(
      std::int64_t streamId, std::optional<data::LiveStream> stream = std::nullopt);
  // Reads the cached grid, then starts getGridForStream without waiting for it.
  QCoro::Task<void> prefetchGridForStream(std::int64_t streamId,
                                          std::optional<data::LiveStream> stream = std::nullopt);

  // The programme on air. Throws when the panel's first short-EPG request or the XMLTV source
  // fails; the family's other streams are asked quietly.
  QCoro::Task<std::optional<data::EpgEntry>> getNowPlaying(
      std::int64_t streamId, std::optional<data::LiveStream> stream = std::nullopt,
      bool forceRefresh = false);

  // Batches never fail because of one channel.
  QCoro::Task<std::map<std::int64_t, std::optional<data::EpgEntry>>> preloadNowPlaying(
      std::vector<data::LiveStream> streams);
  QCoro::Task<std::map<std::int64_t, data::EpgEntry>> preloadNowPlayingFromCache(
      std::vector<data::LiveStream> streams);
  QCoro::Task<std::map<std::int64_t, std::optional<data::EpgEntry>>> preloadNextProgram(
      std::vector<data::LiveStream> streams);
  QCoro::Task<std::map<std::int64_t, std::optional<data::EpgEntry>>> preloadNextProgramFromCache(
      std::vector<data::LiveStream> streams);
  QCoro::Task<EpgHydration> hydrateMapsFromLocalCache(std::vector<data::LiveStream> streams);
  // Over every stream of the short-EPG index (no families, no XMLTV).
  QCoro::Task<EpgHydration> hydrateAllCachedFromLocalIndexes();

  QCoro::Task<void> warmLocalCacheIndexes();
  void invalidateLocalIndexes();
  // Stores every channel of the XMLTV source in the XMLTV cache (one transaction); the number of
  // channels stored. A source that fails to load leaves the cache as it was.
  QCoro::Task<int> warmXmltvCacheFromSettings();
  // Empties the account's guide caches and the indexes; XMLTV loads then running are dropped.
  QCoro::Task<void> clearCache();
  QCoro::Task<EpgCoverageStats> computeCoverage(std::vector<data::LiveStream> streams);

 private:
  using XmltvIndex = std::map<std::string, std::vector<data::EpgEntry>>;
  struct XmltvLoad {
    std::shared_ptr<const XmltvListings> listings;
    std::exception_ptr error;
  };

  EpgRepository(std::int64_t accountId, std::shared_ptr<XtreamApiClient> api,
                XtreamCredentials credentials, EpgRepositoryServices services);

  std::int64_t nowSecs() const;
  std::vector<std::string> keysFor(std::int64_t streamId,
                                   const std::optional<data::LiveStream>& stream) const;
  // Valid until the next change of an index; shortId says under which stream id the short-EPG
  // index had it (none for the XMLTV index).
  const std::vector<data::EpgEntry>* listingsForStream(
      std::int64_t streamId, const std::optional<data::LiveStream>& stream,
      std::optional<std::int64_t>* shortId = nullptr);
  QCoro::Task<void> ensureLocalIndexes();
  // The cache rows of channels of the list the short-EPG index dropped, the first
  // kTakeBackPerHydration in the list's order; they go back into the index too, where the bound
  // may drop them again before the caller reads it.
  QCoro::Task<std::map<std::int64_t, std::vector<data::EpgEntry>>> takeBackDropped(
      const std::vector<data::LiveStream>& streams);
  // The panel answers of a batch of channels, stored together once the batch has them all.
  using ShortEpgBatch = data::EpgCacheDao::ChannelListings;
  // Puts a panel answer in the index and saves it in the short-EPG cache, or, given a batch,
  // adds it there for saveShortEpgBatch.
  QCoro::Task<void> storeShortEpg(std::int64_t streamId, std::vector<data::EpgEntry> entries,
                                  ShortEpgBatch* batch = nullptr);
  // One transaction; a failure is logged (the answers are in the index already).
  QCoro::Task<void> saveShortEpgBatch(ShortEpgBatch batch);
  QCoro::Task<std::vector<data::EpgEntry>> gridForStream(std::int64_t streamId,
                                                         std::optional<data::LiveStream> stream,
                                                         ShortEpgBatch* batch);
  QCoro::Task<std::optional<data::EpgEntry>> nowPlaying(std::int64_t streamId,
                                                        std::optional<data::LiveStream> stream,
                                                        bool forceRefresh, ShortEpgBatch* batch);
  QCoro::Task<std::vector<data::EpgEntry>> fallbackXmltv(std::int64_t streamId,
                                                         std::optional<data::LiveStream> stream,
                                                         bool skipCache);
  QCoro::Task<std::vector<data::EpgEntry>> fallbackInternet(std::int64_t streamId,
                                                            std::optional<data::LiveStream> stream);
  // Concurrent loads of one source share one download and parse.
  QCoro::Task<std::shared_ptr<const XmltvListings>> loadXmltvBySettings(data::EpgSettings settings);
  QCoro::Task<std::shared_ptr<const XmltvListings>> loadXmltvSource(std::string key, bool isUrl,
                                                                    std::string source);
  // The programme on air in a list, by the resolver and isLiveNow.
  std::optional<data::EpgEntry> onAir(const std::vector<data::EpgEntry>& entries) const;
  // Background work: each holds the repository until it ends; results and failures are dropped.
  static QCoro::Task<void> prefetchInBackground(std::shared_ptr<EpgRepository> self,
                                                std::int64_t streamId,
                                                std::optional<data::LiveStream> stream);
  static QCoro::Task<void> refreshNowPlayingInBackground(std::shared_ptr<EpgRepository> self,
                                                         std::vector<data::LiveStream> streams);
  static QCoro::Task<void> refreshOne(std::shared_ptr<EpgRepository> self, data::LiveStream stream,
                                      ShortEpgBatch* batch);
  std::shared_ptr<const EpgChannelLookup> lookup() const;
  std::string redacted(const std::string& text) const;

  std::int64_t m_accountId;
  XtreamCredentials m_credentials;
  std::shared_ptr<XtreamApiClient> m_api;
  const support::Clock& m_clock;
  std::shared_ptr<const EpgChannelLookup> m_lookup;
  data::EpgCacheDao m_shortCache;
  data::EpgSettingsDao m_settings;
  data::EpgXmltvCacheDao m_xmltvCache;
  XmltvService m_xmltv;
  ShortEpgIndex::Bounds m_shortBounds;
  std::optional<ShortEpgIndex> m_shortIndex;
  std::optional<XmltvIndex> m_xmltvIndex;
  std::map<std::string, QFuture<XmltvLoad>> m_xmltvLoads;  // in flight, by source
};

}  // namespace tarvio::panel
