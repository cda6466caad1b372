/*
 * Finds the current programme, the next one and the full grid for the live channels of one
 * account. Single-channel calls go through the SQLite cache, the panel API, the XMLTV document
 * and, for the current programme, the channel's variant streams. Bulk calls first read two
 * in-memory indexes built from the caches, then ask the network in groups of kBatchSize and write
 * each group's listings together. The indexes can be reset or changed whenever a coroutine is
 * suspended, so pointers into them must not be held across a co_await.
 */
#include "panel/guide/epg_repository.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QCoro/QCoroFuture>

#include <QPromise>
#include <QString>

#include "data/epg_log.h"
#include "data/records/epg_now_next_resolver.h"
#include "data/records/epg_response.h"
#include "support/log/redact.h"

namespace tarvio::panel {

namespace {

using data::EpgEntry;
using data::lcEpg;
using data::LiveStream;
using Listings = std::shared_ptr<const XmltvListings>;

// Overwrites the source of each entry, whereas normalized fills in only the empty ones.
std::vector<EpgEntry> withSource(std::vector<EpgEntry> entries, const std::string& source) {
  for (auto& e : entries) e.source = source;
  return entries;
}

// Cached entries without a source were stored by the panel path.
std::vector<EpgEntry> normalized(std::vector<EpgEntry> entries) {
  for (auto& e : entries) {
    if (e.source.empty()) e.source = "Xtream";
  }
  return entries;
}

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

std::shared_ptr<EpgRepository> EpgRepository::create(std::int64_t accountId,
                                                     std::shared_ptr<XtreamApiClient> api,
                                                     XtreamCredentials credentials,
                                                     EpgRepositoryServices services) {
  return std::shared_ptr<EpgRepository>(
      new EpgRepository(accountId, std::move(api), std::move(credentials), std::move(services)));
}

// A null api gets a client of its own; a null clock or database falls back to the shared one. The
// caches are built with m_clock, so it has to be declared before them in the class.
EpgRepository::EpgRepository(std::int64_t accountId, std::shared_ptr<XtreamApiClient> api,
                             XtreamCredentials credentials, EpgRepositoryServices services)
    : m_accountId(accountId),
      m_credentials(std::move(credentials)),
      m_api(api ? std::move(api) : std::make_shared<XtreamApiClient>()),
      m_clock(services.clock ? *services.clock : support::Clock::system()),
      m_lookup(std::move(services.lookup)),
      m_shortCache(services.database ? *services.database : data::DatabaseHelper::instance(),
                   m_clock),
      m_settings(services.database ? *services.database : data::DatabaseHelper::instance(),
                 m_clock),
      m_xmltvCache(services.database ? *services.database : data::DatabaseHelper::instance(),
                   m_clock),
      m_xmltv(services.xmltv),
      m_shortBounds(services.shortIndex) {}

std::int64_t EpgRepository::nowSecs() const { return data::epgNowSeconds(m_clock); }

// Without an injected lookup the installed one is fetched on each call, so a lookup installed
// after this repository was created still takes effect.
std::shared_ptr<const EpgChannelLookup> EpgRepository::lookup() const {
  return m_lookup ? m_lookup : EpgChannelLookup::installed();
}

// Error texts pass through here before they are logged, with the account's user name and password
// as the strings to hide.
std::string EpgRepository::redacted(const std::string& message) const {
  return support::log::redact(message, {m_credentials.username, m_credentials.password});
}

// Without a stream the name and EPG id are empty; the stand-alone lookup then yields the stream id
// as its single key.
std::vector<std::string> EpgRepository::keysFor(std::int64_t streamId,
                                                const std::optional<LiveStream>& stream) const {
  return lookup()->keysForChannel(stream ? stream->name : "", stream ? stream->epgChannelId : "",
                                  streamId);
}

// The resolver's pick is checked again against the clock, so a programme that is not running now
// gives nullopt and the caller moves on to its next source.
std::optional<EpgEntry> EpgRepository::onAir(const std::vector<EpgEntry>& entries) const {
  const std::int64_t now = nowSecs();
  auto picked = data::EpgNowNextResolver::pickNowPlaying(entries, now);
  if (picked && picked->isLiveNow(now)) return picked;
  return std::nullopt;
}

// --- indexes ---------------------------------------------------------------------------------

QCoro::Task<void> EpgRepository::ensureLocalIndexes() {
  // Both are checked because storeShortEpg can create the short index alone, which does not mean
  // the caches were loaded.
  if (m_shortIndex && m_xmltvIndex) co_return;
  auto shortRows = co_await m_shortCache.getAllListingsForAccount(m_accountId);
  auto xmltvIndex = co_await m_xmltvCache.getAllListingsForAccount(m_accountId);
  ShortEpgIndex shortIndex(m_shortBounds);
  const std::int64_t now = nowSecs();
  for (auto& [streamId, entries] : shortRows) shortIndex.put(streamId, std::move(entries), now);
  // Both indexes are set with no co_await in between, so no other coroutine sees one new and one
  // old.
  m_shortIndex = std::move(shortIndex);
  m_xmltvIndex = std::move(xmltvIndex);
}

QCoro::Task<std::map<std::int64_t, std::vector<EpgEntry>>> EpgRepository::takeBackDropped(
    const std::vector<LiveStream>& streams) {
  std::map<std::int64_t, std::vector<EpgEntry>> taken;
  for (const auto& s : streams) {
    // The index is checked on each round because invalidateLocalIndexes may have run during the
    // co_await below. The limit bounds the database reads of one call; channels beyond it keep
    // their mark for a later call.
    if (taken.size() == kTakeBackPerHydration || !m_shortIndex) break;
    if (!m_shortIndex->dropped(s.streamId)) continue;
    // With two entries left the index still has now and next.
    if (const auto* left = m_shortIndex->find(s.streamId, nowSecs()); left && left->size() >= 2) {
      continue;
    }
    auto cached = co_await m_shortCache.getListings(m_accountId, s.streamId);
    auto listings = cached ? std::move(*cached) : std::vector<EpgEntry>{};
    // An expired or gone row clears the mark too, so the cache is not read again for it.
    if (m_shortIndex) m_shortIndex->put(s.streamId, listings, nowSecs());
    // An empty list is recorded too. hydrateMapsFromLocalCache uses this copy when the index has
    // nothing for the channel.
    taken.emplace(s.streamId, std::move(listings));
  }
  co_return taken;
}

QCoro::Task<void> EpgRepository::warmLocalCacheIndexes() { co_await ensureLocalIndexes(); }

// The next ensureLocalIndexes call reads both caches again.
void EpgRepository::invalidateLocalIndexes() {
  m_shortIndex.reset();
  m_xmltvIndex.reset();
}

const std::vector<EpgEntry>* EpgRepository::listingsForStream(
    std::int64_t streamId, const std::optional<LiveStream>& stream,
    std::optional<std::int64_t>* shortId) {
  // Tries the stream's own short listings, then those of its variants, then the XMLTV index by
  // key. The returned pointer leads into an index, so copy the listings before any co_await or
  // index change. shortId is set only on a short index hit and may name a variant instead of
  // streamId.
  const std::int64_t now = nowSecs();
  const auto fromShort = [&](std::int64_t id) -> const std::vector<EpgEntry>* {
    const auto* found = m_shortIndex ? m_shortIndex->find(id, now) : nullptr;
    if (found && shortId) *shortId = id;
    return found;
  };
  if (const auto* own = fromShort(streamId)) return own;
  if (stream) {
    for (const auto id : lookup()->epgLookupStreamIds(*stream)) {
      if (id == streamId) continue;
      if (const auto* variant = fromShort(id)) return variant;
    }
  }
  if (m_xmltvIndex) {
    for (const auto& key : keysFor(streamId, stream)) {
      const auto it = m_xmltvIndex->find(key);
      if (it != m_xmltvIndex->end() && !it->second.empty()) return &it->second;
    }
  }
  return nullptr;
}

QCoro::Task<void> EpgRepository::storeShortEpg(std::int64_t streamId, std::vector<EpgEntry> entries,
                                               ShortEpgBatch* batch) {
  // With a batch the database write waits for saveShortEpgBatch, while the index below is updated
  // at once. Without one the row is written first, and a database error reaches the caller before
  // the index changes.
  if (batch) {
    batch->emplace_back(streamId, entries);
  } else {
    co_await m_shortCache.saveListings(m_accountId, streamId, entries);
  }
  if (!m_shortIndex) m_shortIndex.emplace(m_shortBounds);
  m_shortIndex->put(streamId, std::move(entries), nowSecs());
}

QCoro::Task<void> EpgRepository::saveShortEpgBatch(ShortEpgBatch batch) {
  if (batch.empty()) co_return;
  // Counted before the batch is moved away, for the log line below.
  const auto channels = batch.size();
  try {
    // A failed write is logged and not thrown: the listings were already put in the index and
    // handed to the callers, so only the stored copy is lost.
    co_await m_shortCache.saveListingsOfChannels(m_accountId, std::move(batch));
  } catch (const std::exception& e) {
    qCWarning(lcEpg).noquote() << QString("EPG cache write of %1 channels failed: %2")
                                      .arg(channels)
                                      .arg(text(redacted(e.what())));
  }
}

// --- one channel -------------------------------------------------------------------------------

QCoro::Task<std::vector<EpgEntry>> EpgRepository::getCachedGridForStream(
    std::int64_t streamId, std::optional<LiveStream> stream) {
  // Serves from the indexes and caches alone and sends no request to the panel.
  co_await ensureLocalIndexes();
  std::optional<std::int64_t> shortId;
  if (const auto* indexed = listingsForStream(streamId, stream, &shortId)) {
    // Copied before the co_await below, during which the index may change and leave the pointer
    // dangling.
    auto entries = *indexed;
    // The index keeps the head of the guide only; the cache row has all of it.
    if (shortId) {
      // Reads the row of the stream that matched, which may be a variant. If that row is gone or
      // empty, the copied index entries are returned.
      auto full = co_await m_shortCache.getListings(m_accountId, *shortId);
      if (full && !full->empty()) co_return normalized(std::move(*full));
    }
    co_return normalized(std::move(entries));
  }
  // Reached when no index has listings, for instance after the short index dropped this channel.
  auto cached = co_await m_shortCache.getListings(m_accountId, streamId);
  if (cached && !cached->empty()) co_return normalized(std::move(*cached));
  for (const auto& key : keysFor(streamId, stream)) {
    auto xmltv = co_await m_xmltvCache.getListings(m_accountId, key);
    if (xmltv && !xmltv->empty()) co_return withSource(std::move(*xmltv), "XMLTV");
  }
  co_return std::vector<EpgEntry>{};
}

// The null batch makes storeShortEpg write the row immediately.
QCoro::Task<std::vector<EpgEntry>> EpgRepository::getGridForStream(
    std::int64_t streamId, std::optional<LiveStream> stream) {
  return gridForStream(streamId, std::move(stream), nullptr);
}

QCoro::Task<std::vector<EpgEntry>> EpgRepository::gridForStream(std::int64_t streamId,
                                                                std::optional<LiveStream> stream,
                                                                ShortEpgBatch* batch) {
  auto cached = co_await m_shortCache.getListings(m_accountId, streamId);
  // A cached guide with fewer than kGridMinEntries entries is not enough to skip the network, but
  // is kept as the answer of last resort.
  if (cached && cached->size() >= kGridMinEntries) co_return normalized(std::move(*cached));
  const bool haveCached = cached && !cached->empty();
  try {
    auto table = co_await m_api->getSimpleDataTable(m_credentials, streamId);
    std::vector<EpgEntry> entries = std::move(table.epgListings);
    // The full table may be empty for a channel that still has short listings, so those are
    // requested with the larger kGridEpgLimit.
    if (entries.empty()) {
      auto shortEpg = co_await m_api->getShortEpg(m_credentials, streamId, kGridEpgLimit);
      entries = std::move(shortEpg.epgListings);
    }
    if (!entries.empty()) {
      // Stored as a copy, before the label is set. Rows read back without a source get the same
      // "Xtream" label from normalized.
      co_await storeShortEpg(streamId, entries, batch);
      co_return withSource(std::move(entries), "Xtream");
    }
    // Passing false lets cached XMLTV rows answer before the document is loaded.
    auto xmltv = co_await fallbackXmltv(streamId, stream, false);
    if (!xmltv.empty()) co_return xmltv;
    auto internet = co_await fallbackInternet(streamId, stream);
    if (!internet.empty()) co_return internet;
  } catch (const std::exception& e) {
    qCWarning(lcEpg).noquote() << QString("EPG grid network error stream=%1: %2")
                                      .arg(streamId)
                                      .arg(text(redacted(e.what())));
    // Any failure in the block, including one from the database or the XMLTV load, falls back to
    // the short cached guide. The exception reaches the caller only when there is none.
    if (haveCached) co_return normalized(std::move(*cached));
    throw;
  }
  if (haveCached) co_return normalized(std::move(*cached));
  qCInfo(lcEpg).noquote() << QString("EPG fallback empty for stream=%1").arg(streamId);
  co_return std::vector<EpgEntry>{};
}

QCoro::Task<void> EpgRepository::prefetchGridForStream(std::int64_t streamId,
                                                       std::optional<LiveStream> stream) {
  // The result is dropped; awaiting it makes sure the indexes are loaded before the background
  // request starts.
  co_await getCachedGridForStream(streamId, stream);
  // shared_from_this keeps the repository alive until the request ends, even if its owner lets go.
  // It requires a shared_ptr owner, which create provides.
  prefetchInBackground(shared_from_this(), streamId, std::move(stream));  // not awaited
}

QCoro::Task<void> EpgRepository::prefetchInBackground(std::shared_ptr<EpgRepository> self,
                                                      std::int64_t streamId,
                                                      std::optional<LiveStream> stream) {
  // Nobody awaits this task, so a failure has to be handled here.
  try {
    co_await self->getGridForStream(streamId, std::move(stream));
  } catch (const std::exception& e) {
    qCDebug(lcEpg).noquote() << QString("EPG prefetch failed stream=%1: %2")
                                    .arg(streamId)
                                    .arg(text(self->redacted(e.what())));
  }
}

// As in getGridForStream, the null batch means each answer is written immediately.
QCoro::Task<std::optional<EpgEntry>> EpgRepository::getNowPlaying(std::int64_t streamId,
                                                                  std::optional<LiveStream> stream,
                                                                  bool forceRefresh) {
  return nowPlaying(streamId, std::move(stream), forceRefresh, nullptr);
}

QCoro::Task<std::optional<EpgEntry>> EpgRepository::nowPlaying(std::int64_t streamId,
                                                               std::optional<LiveStream> stream,
                                                               bool forceRefresh,
                                                               ShortEpgBatch* batch) {
  // A forced refresh skips this cache and, through skipCache below, the XMLTV cache as well.
  if (!forceRefresh) {
    const auto cached = co_await m_shortCache.getListings(m_accountId, streamId);
    if (cached) {
      // Cached listings with nothing on air now, such as a guide that ended an hour ago, do not
      // answer the call, and the panel is asked.
      if (auto entry = onAir(*cached)) {
        if (entry->source.empty()) entry->source = "Xtream";
        co_return entry;
      }
    }
  }

  // An error here leaves the method without trying XMLTV or the variants; preloadNowPlaying,
  // refreshOne and computeCoverage catch it for their channel.
  auto answer = co_await m_api->getShortEpg(m_credentials, streamId, kNowEpgLimit);
  if (!answer.epgListings.empty()) {
    // Stored even when nothing in the answer is on air, since later programmes still serve the
    // grid and the next-programme lookups.
    co_await storeShortEpg(streamId, answer.epgListings, batch);
    if (auto entry = onAir(answer.epgListings)) {
      entry->source = "Xtream";
      co_return entry;
    }
  }

  const auto xmltv = co_await fallbackXmltv(streamId, stream, forceRefresh);
  if (auto entry = onAir(xmltv)) co_return entry;
  // Has no listings to give, so its result is not looked at.
  co_await fallbackInternet(streamId, stream);

  if (stream) {
    for (const auto id : lookup()->epgLookupStreamIds(*stream)) {
      if (id == streamId) continue;
      // Caught per variant, so one failing stream does not keep the remaining ones from being
      // tried.
      try {
        auto variant = co_await m_api->getShortEpg(m_credentials, id, kNowEpgLimit);
        if (variant.epgListings.empty()) continue;
        // Saved under the variant's own id; listingsForStream reaches it from the original channel
        // through the same lookup.
        co_await storeShortEpg(id, variant.epgListings, batch);
        if (auto entry = onAir(variant.epgListings)) {
          entry->source = "Xtream";
          co_return entry;
        }
      } catch (const std::exception& e) {
        qCDebug(lcEpg).noquote()
            << QString("EPG variant stream=%1 failed: %2").arg(id).arg(text(redacted(e.what())));
      }
    }
  }
  co_return std::nullopt;
}

// --- XMLTV and the internet hook --------------------------------------------------------------

QCoro::Task<std::vector<EpgEntry>> EpgRepository::fallbackXmltv(std::int64_t streamId,
                                                                std::optional<LiveStream> stream,
                                                                bool skipCache) {
  const auto settings = co_await m_settings.getSettings();
  // Key order decides: the first key with entries wins, in the cache and then in the document.
  const auto keys = keysFor(streamId, stream);
  if (!skipCache) {
    for (const auto& key : keys) {
      auto cached = co_await m_xmltvCache.getListings(m_accountId, key);
      if (cached && !cached->empty()) co_return withSource(std::move(*cached), "XMLTV");
    }
  }
  const auto listings = co_await loadXmltvBySettings(settings);
  if (!listings || listings->empty()) co_return std::vector<EpgEntry>{};
  for (const auto& key : keys) {
    auto entries = listings->entries(key);
    if (entries.empty()) continue;
    // Only the matching key is saved, so the next call for this channel is answered by the cache
    // loop above without loading the document.
    co_await m_xmltvCache.saveListings(m_accountId, key, entries);
    co_return entries;
  }
  co_return std::vector<EpgEntry>{};
}

QCoro::Task<std::vector<EpgEntry>> EpgRepository::fallbackInternet(
    std::int64_t streamId, std::optional<LiveStream> stream) {
  const auto settings = co_await m_settings.getSettings();
  // The setting controls just the log line; the returned list is empty either way.
  if (settings.internetEpgEnabled) {
    qCInfo(lcEpg).noquote()
        << QString("Internet EPG hook (no remote source configured) stream=%1 channel=%2")
               .arg(streamId)
               .arg(text(stream ? stream->name : ""));
  }
  co_return std::vector<EpgEntry>{};
}

QCoro::Task<std::shared_ptr<const XmltvListings>> EpgRepository::loadXmltvBySettings(
    data::EpgSettings settings) {
  // The URL wins when both are set. Values are trimmed, so one made of blanks counts as unset;
  // with neither set the result is null.
  const QString url = text(settings.xmltvUrl.value_or("")).trimmed();
  const QString path = text(settings.xmltvLocalPath.value_or("")).trimmed();
  if (!url.isEmpty())
    co_return co_await loadXmltvSource("url " + url.toStdString(), true, url.toStdString());
  if (!path.isEmpty()) {
    co_return co_await loadXmltvSource("file " + path.toStdString(), false, path.toStdString());
  }
  co_return Listings{};
}

QCoro::Task<std::shared_ptr<const XmltvListings>> EpgRepository::loadXmltvSource(
    std::string key, bool isUrl, std::string source) {
  XmltvLoad outcome;
  // Callers asking for a source that is already loading share that load. The "url " and "file "
  // prefixes keep the two kinds of source apart in the map.
  if (const auto running = m_xmltvLoads.find(key); running != m_xmltvLoads.end()) {
    // A copy of the future, because the loading coroutine erases the map entry before it finishes.
    QFuture<XmltvLoad> shared = running->second;
    outcome = co_await shared;
  } else {
    QPromise<XmltvLoad> promise;
    // Registered before the first co_await, so a caller arriving during the load finds it.
    m_xmltvLoads.emplace(key, promise.future());
    promise.start();
    try {
      if (isUrl) {
        outcome.listings = co_await m_xmltv.loadFromUrl(source);
      } else {
        outcome.listings = co_await m_xmltv.loadFromFile(source);
      }
    } catch (...) {
      // Kept as part of the result, so the map entry is still erased and the waiting callers
      // receive the same error instead of waiting on.
      outcome.error = std::current_exception();
    }
    // Erased before the waiters are released: a later call, also one after a failure, starts a new
    // load.
    m_xmltvLoads.erase(key);
    promise.addResult(outcome);
    promise.finish();
  }
  if (!outcome.error) co_return outcome.listings;
  try {
    std::rethrow_exception(outcome.error);
  } catch (const XmltvLoadError& e) {
    // A load dropped because the cache was cleared meanwhile: as if there were no document.
    if (e.kind() != XmltvFailure::superseded) throw;
  }
  co_return Listings{};
}

// --- many channels ---------------------------------------------------------------------------

QCoro::Task<EpgHydration> EpgRepository::hydrateMapsFromLocalCache(
    std::vector<LiveStream> streams) {
  co_await ensureLocalIndexes();
  // Runs before the loop because it suspends; from here on nothing does, so the pointers from
  // listingsForStream stay valid.
  const auto taken = co_await takeBackDropped(streams);
  const std::int64_t now = nowSecs();
  EpgHydration maps;
  for (const auto& s : streams) {
    const auto* listings = listingsForStream(s.streamId, s);
    if (const auto back = taken.find(s.streamId); !listings && back != taken.end()) {
      listings = &back->second;
    }
    if (!listings || listings->empty()) continue;
    auto picked = onAir(*listings);
    if (!picked) continue;
    // Set even when there is no next programme, so a channel that is on air has an entry here,
    // possibly nullopt. A channel with nothing on air is in neither map.
    maps.next[s.streamId] = data::EpgNowNextResolver::pickNextProgram(*listings, now, picked);
    // Marks entries without a recorded source as coming from the local cache.
    if (picked->source.empty()) picked->source = "Cache";
    maps.now[s.streamId] = std::move(*picked);
  }
  co_return maps;
}

QCoro::Task<EpgHydration> EpgRepository::hydrateAllCachedFromLocalIndexes() {
  co_await ensureLocalIndexes();
  const std::int64_t now = nowSecs();
  EpgHydration maps;
  // Walks the short index only. The XMLTV index is keyed by channel key, which does not lead back
  // to a stream id.
  m_shortIndex->forEach([&](std::int64_t streamId, const std::vector<EpgEntry>& listings) {
    auto picked = onAir(listings);
    if (!picked) return;
    // Unlike in hydrateMapsFromLocalCache, a channel without a next programme gets no entry in
    // maps.next.
    if (auto next = data::EpgNowNextResolver::pickNextProgram(listings, now, picked)) {
      maps.next[streamId] = std::move(next);
    }
    if (picked->source.empty()) picked->source = "Cache";
    maps.now[streamId] = std::move(*picked);
  });
  co_return maps;
}

QCoro::Task<std::map<std::int64_t, EpgEntry>> EpgRepository::preloadNowPlayingFromCache(
    std::vector<LiveStream> streams) {
  auto maps = co_await hydrateMapsFromLocalCache(std::move(streams));
  co_return std::move(maps.now);
}

QCoro::Task<std::map<std::int64_t, std::optional<EpgEntry>>>
EpgRepository::preloadNextProgramFromCache(std::vector<LiveStream> streams) {
  auto maps = co_await hydrateMapsFromLocalCache(std::move(streams));
  co_return std::move(maps.next);
}

QCoro::Task<std::map<std::int64_t, std::optional<EpgEntry>>> EpgRepository::preloadNowPlaying(
    std::vector<LiveStream> streams) {
  std::map<std::int64_t, std::optional<EpgEntry>> result;
  if (streams.empty()) co_return result;
  const auto maps = co_await hydrateMapsFromLocalCache(streams);
  const std::int64_t now = nowSecs();
  std::vector<LiveStream> missing;
  for (const auto& s : streams) {
    const auto it = maps.now.find(s.streamId);
    // An entry without a title counts as missing, so the network is asked for that channel.
    if (it != maps.now.end() && !it->second.title.empty() && it->second.isLiveNow(now)) {
      result[s.streamId] = it->second;
    } else {
      missing.push_back(s);
    }
  }
  if (missing.empty()) co_return result;
  for (std::size_t first = 0; first < missing.size(); first += kBatchSize) {
    const std::size_t end = std::min(missing.size(), first + kBatchSize);
    ShortEpgBatch batch;
    // QCoro tasks start when they are called, so the requests of a group overlap. Each holds a
    // pointer to batch, which therefore has to stay in place until the whole group has been
    // awaited.
    std::vector<QCoro::Task<std::optional<EpgEntry>>> group;
    for (std::size_t i = first; i < end; ++i) {
      group.push_back(nowPlaying(missing[i].streamId, missing[i], false, &batch));
    }
    for (std::size_t i = first; i < end; ++i) {
      try {
        result[missing[i].streamId] = co_await std::move(group[i - first]);
      } catch (const std::exception&) {
        // A failed channel gets nullopt and the rest of the group goes on.
        result[missing[i].streamId] = std::nullopt;
      }
    }
    // Saved after the whole group is done, as one write for all its channels.
    co_await saveShortEpgBatch(std::move(batch));
  }
  // Covers the full list, including channels answered from the cache; refreshOne leaves out those
  // that need no refresh.
  refreshNowPlayingInBackground(shared_from_this(), std::move(streams));  // not awaited
  co_return result;
}

QCoro::Task<void> EpgRepository::refreshNowPlayingInBackground(std::shared_ptr<EpgRepository> self,
                                                               std::vector<LiveStream> streams) {
  // Groups run one after another, which caps the overlapping requests: with a kBatchSize of 10, 23
  // streams would run as 10, 10 and 3.
  for (std::size_t first = 0; first < streams.size(); first += kBatchSize) {
    const std::size_t end = std::min(streams.size(), first + kBatchSize);
    ShortEpgBatch batch;
    std::vector<QCoro::Task<void>> group;
    for (std::size_t i = first; i < end; ++i) group.push_back(refreshOne(self, streams[i], &batch));
    for (auto& task : group) co_await std::move(task);
    co_await self->saveShortEpgBatch(std::move(batch));
  }
}

// Takes self and stream by value, so the coroutine owns both while it is suspended.
QCoro::Task<void> EpgRepository::refreshOne(std::shared_ptr<EpgRepository> self, LiveStream stream,
                                            ShortEpgBatch* batch) {
  try {
    if (co_await self->m_shortCache.needsRefresh(self->m_accountId, stream.streamId)) {
      co_await self->nowPlaying(stream.streamId, stream, false, batch);
    }
  } catch (const std::exception&) {
    // Dropped: the next refresh tries again.
  }
}

QCoro::Task<std::map<std::int64_t, std::optional<EpgEntry>>> EpgRepository::preloadNextProgram(
    std::vector<LiveStream> streams) {
  auto maps = co_await hydrateMapsFromLocalCache(streams);
  auto next = std::move(maps.next);
  std::vector<LiveStream> wanted;
  for (const auto& s : streams) {
    const auto it = next.find(s.streamId);
    // Asks the network for channels without an entry, with a null next programme or with an
    // untitled one.
    if (it == next.end() || !it->second || it->second->title.empty()) wanted.push_back(s);
  }
  for (std::size_t first = 0; first < wanted.size(); first += kBatchSize) {
    const std::size_t end = std::min(wanted.size(), first + kBatchSize);
    ShortEpgBatch batch;
    std::vector<QCoro::Task<std::vector<EpgEntry>>> group;
    for (std::size_t i = first; i < end; ++i) {
      group.push_back(gridForStream(wanted[i].streamId, wanted[i], &batch));
    }
    for (std::size_t i = first; i < end; ++i) {
      try {
        auto grid = co_await std::move(group[i - first]);
        // Replaces the index result even with nullopt when the grid has nothing after now; only an
        // exception keeps the old value.
        next[wanted[i].streamId] = data::EpgResponse{std::move(grid)}.nextAfterNow(nowSecs());
      } catch (const std::exception&) {
        // The map keeps what the indexes gave.
      }
    }
    co_await saveShortEpgBatch(std::move(batch));
  }
  co_return next;
}

QCoro::Task<EpgCoverageStats> EpgRepository::computeCoverage(std::vector<LiveStream> streams) {
  EpgCoverageStats stats;
  stats.totalStreams = static_cast<int>(streams.size());
  for (std::size_t first = 0; first < streams.size(); first += kBatchSize) {
    const std::size_t end = std::min(streams.size(), first + kBatchSize);
    ShortEpgBatch batch;
    std::vector<QCoro::Task<std::optional<EpgEntry>>> group;
    for (std::size_t i = first; i < end; ++i) {
      group.push_back(nowPlaying(streams[i].streamId, streams[i], false, &batch));
    }
    for (auto& task : group) {
      std::optional<EpgEntry> entry;
      try {
        entry = co_await std::move(task);
      } catch (const std::exception&) {
      }
      // Each stream is counted under exactly one source, so the counts add up to totalStreams. Two
      // titled "Xtream" answers and one failed request give streamsWithTitle 2, "Xtream" 2 and
      // "Fallback" 1.
      if (entry && !entry->title.empty()) {
        ++stats.streamsWithTitle;
        ++stats.countBySource[entry->source];
      } else {
        ++stats.countBySource["Fallback"];
      }
    }
    co_await saveShortEpgBatch(std::move(batch));
  }
  co_return stats;
}

// --- whole caches -------------------------------------------------------------------------------

QCoro::Task<int> EpgRepository::warmXmltvCacheFromSettings() {
  const auto settings = co_await m_settings.getSettings();
  const auto listings = co_await loadXmltvBySettings(settings);
  // With no document or an empty one, the cached rows and the indexes stay as they are.
  if (!listings || listings->empty()) co_return 0;
  // Each channel's entries are made, written and dropped in turn.
  data::GuideChannelSource channelAt = [listings](std::size_t i) {
    return std::pair(listings->channelId(i), listings->entriesAt(i));
  };
  const int saved =
      co_await m_xmltvCache.saveAllListings(m_accountId, listings->channelCount(), channelAt);
  // The XMLTV index still reflects the rows from before the save; dropping it makes the next
  // ensureLocalIndexes read the new ones.
  invalidateLocalIndexes();
  co_return saved;
}

QCoro::Task<void> EpgRepository::clearCache() {
  // The indexes go before the first co_await, so no coroutine that runs during the deletes is
  // served the old listings from them.
  invalidateLocalIndexes();
  // Comes before the deletes. A load still running then ends as superseded, which loadXmltvSource
  // turns into null listings, so its callers have nothing to write back into the cleared cache.
  m_xmltv.supersedePendingLoads();
  co_await m_shortCache.clearAccount(m_accountId);
  co_await m_xmltvCache.clearAccount(m_accountId);
}

}  // namespace tarvio::panel
