/*
 * Resolves a trailer request in steps of rising cost: cached result, direct address, YouTube id
 * from the texts, then the TMDB key. An id goes to the manifest client first and to Piped if that
 * yields no pick. resolve() handles the cache and the sharing of running work, while
 * resolveUncached() does the lookup and stores a success through remember(). The caps are public
 * fields read during the lookup, so changing them does not affect results already cached.
 */
#include "playback/trailers/playable_trailer_resolver.h"

#include <exception>
#include <utility>

#include <QLoggingCategory>

#include "playback/trailers/piped_trailer_streams.h"
#include "playback/trailers/trailer_address.h"
#include "playback/trailers/trailer_preview_display_cap.h"
#include "support/coro/wakeup.h"
#include "support/coro/with_timeout.h"
#include "support/log/redact.h"
#include "support/text/text_functions.h"

namespace tarvio::playback {
namespace {

Q_LOGGING_CATEGORY(lcTrailerResolver, "tarvio.playback.trailers.resolver")

std::vector<TrailerStreamCandidate> candidates(const std::vector<YoutubeManifestStream>& streams,
                                               bool hasAudio, bool audioOnly) {
  std::vector<TrailerStreamCandidate> out;
  for (const auto& s : streams) {
    // Sound-only streams have no picture, so their height is set to 0 whatever the manifest says.
    out.push_back({s.url, audioOnly ? 0 : s.heightPx, s.bitrateBps, hasAudio, audioOnly});
  }
  return out;
}

}  // namespace

// One running resolution; later callers wait for its end and read the same outcome.
struct PlayableTrailerResolver::InFlight {
  std::vector<std::shared_ptr<support::Wakeup>> waiters;
  std::optional<PlayableTrailerStream> result;
  std::exception_ptr error;

  void finish() {
    for (const auto& w : waiters) w->notify();
  }
};

PlayableTrailerResolverOptions PlayableTrailerResolverOptions::fromSettings(
    const data::OperatorSettings& settings) {
  PlayableTrailerResolverOptions options;
  options.pipedInstances = settings.pipedApiInstances;
  return options;
}

PlayableTrailerResolver::PlayableTrailerResolver(data::TmdbTrailerKeyCacheDao& keyCache,
                                                 catalogue::TmdbTrailerPanelClient& keyClient,
                                                 PlayableTrailerResolverOptions options,
                                                 const support::Clock& clock)
    : m_keyCache(keyCache), m_keyClient(keyClient), m_options(std::move(options)), m_clock(clock) {
  if (!m_options.pipedHttp) m_options.pipedHttp = makePipedHttpClient();
}

PlayableTrailerResolver::~PlayableTrailerResolver() { resetYoutubeClient(); }

std::int64_t PlayableTrailerResolver::bitrateCap() const {
  return bitrateCapBps.value_or(TrailerPreviewBandwidth::maxBitrateBps);
}

QCoro::Task<std::optional<PlayableTrailerStream>> PlayableTrailerResolver::resolve(
    PlayableTrailerRequest request) {
  if (isCached(request.cacheKey)) co_return peekCached(request.cacheKey);
  // Copied because the request is moved into resolveUncached() before the key is needed again.
  const std::string key = request.cacheKey;
  if (auto it = m_inFlight.find(key); it != m_inFlight.end()) {
    // This copy of the pointer keeps the outcome readable after the first caller has erased the
    // map entry.
    auto running = it->second;
    auto wakeup = std::make_shared<support::Wakeup>();
    running->waiters.push_back(wakeup);
    co_await *wakeup;
    if (running->error) std::rethrow_exception(running->error);
    co_return std::optional<PlayableTrailerStream>(running->result);
  }
  auto mine = std::make_shared<InFlight>();
  m_inFlight[key] = mine;
  try {
    mine->result = co_await resolveUncached(std::move(request));
  } catch (...) {
    // The exception is stored, not rethrown here, so that the entry is removed and the waiters are
    // woken on failure too; each of them then rethrows it.
    mine->error = std::current_exception();
  }
  // dispose() may have cleared the map during the wait and a later call may have registered the
  // same key, so only this call's own entry is erased. Erasing comes before finish(): a caller
  // that joined an already finished entry would wait for a notification that has passed.
  if (auto it = m_inFlight.find(key); it != m_inFlight.end() && it->second == mine) {
    m_inFlight.erase(it);
  }
  mine->finish();
  if (mine->error) std::rethrow_exception(mine->error);
  co_return std::optional<PlayableTrailerStream>(mine->result);
}

QCoro::Task<std::optional<PlayableTrailerStream>> PlayableTrailerResolver::resolveUncached(
    PlayableTrailerRequest request) {
  // Both texts are checked for a direct address before either is read for a YouTube id, so a
  // direct address in trailerText1 wins over an id in trailerText2.
  const std::optional<std::string>* texts[] = {&request.trailerText2, &request.trailerText1};
  for (const auto* text : texts) {
    if (auto direct = directTrailerStreamUrl(*text)) {
      co_return remember(request.cacheKey, {*direct, std::nullopt}, std::nullopt);
    }
  }
  auto id = resolveYoutubeVideoId(request.trailerText1, request.trailerText2);
  if (!id && request.tmdbId) {
    const std::string tmdbId = support::text::trimmed(*request.tmdbId);
    if (!tmdbId.empty()) id = co_await resolveTmdbYoutubeKey(request.isTv, tmdbId);
  }
  if (!id) co_return std::nullopt;
  auto pick = co_await resolveYoutubeManifest(*id);
  if (!pick) {
    PipedStreamRequest piped{*id, bitrateCap(), maxHeightPx, muxedOnly};
    pick = co_await resolveYoutubeStreamViaPiped(std::move(piped), m_options.pipedInstances,
                                                 m_options.pipedHttp);
  }
  if (!pick) co_return std::nullopt;
  co_return remember(request.cacheKey, {pick->videoUrl, pick->audioUrl}, pick->heightPx);
}

QCoro::Task<std::optional<std::string>> PlayableTrailerResolver::resolveTmdbYoutubeKey(
    bool isTv, std::string tmdbId) {
  auto stored = co_await m_keyCache.getYoutubeKey(isTv, tmdbId);
  // A malformed stored key counts as a miss, and a valid fetched one is then put under the same
  // id.
  if (stored && isYoutubeVideoId(*stored)) co_return stored;
  auto fetched = co_await m_keyClient.fetchYoutubeKey(isTv, tmdbId);
  if (!fetched || !isYoutubeVideoId(*fetched)) co_return std::nullopt;
  co_await m_keyCache.putYoutubeKey(isTv, tmdbId, *fetched);
  co_return fetched;
}

QCoro::Task<std::optional<TrailerStreamPick>> PlayableTrailerResolver::resolveYoutubeManifest(
    std::string id) {
  if (!m_options.manifestClients) co_return std::nullopt;
  for (int attempt = 1; attempt <= kManifestTries; ++attempt) {
    try {
      // The client is made on first use and kept for later calls until a failure or dispose()
      // resets it. A factory that returns null ends the attempts at once.
      if (!m_youtube) {
        m_youtube = m_options.manifestClients();
        ++m_clientsMade;
        if (!m_youtube) co_return std::nullopt;
      }
      auto request = m_youtube->streamManifest(id);
      const auto manifest = co_await support::withTimeout(
          std::move(request), m_options.manifestTimeout, "trailer manifest time-out");
      auto video = candidates(manifest.muxed, true, false);
      const auto videoOnly = candidates(manifest.videoOnly, false, false);
      video.insert(video.end(), videoOnly.begin(), videoOnly.end());
      // A manifest that was read but offers no suitable stream returns empty without a second try;
      // only an exception leads to one.
      co_return pickTrailerStream(candidates(manifest.audioOnly, true, true), bitrateCap(),
                                  maxHeightPx, video, muxedOnly);
    } catch (const std::exception& e) {
      qCInfo(lcTrailerResolver) << "manifest try" << attempt << "failed:"
                                << QString::fromStdString(support::log::redact(e.what()));
      // Drops the failed client so that the next try, or the next call, starts with a new one.
      resetYoutubeClient();
    }
  }
  co_return std::nullopt;
}

PlayableTrailerStream PlayableTrailerResolver::remember(const std::string& key,
                                                        PlayableTrailerStream stream,
                                                        std::optional<int> heightPx) {
  // A result stored at 5,000 ms expires at 1,805,000 ms. An expired entry stays in the map until
  // its key is stored again or dispose() clears it.
  m_cache[key] = CacheEntry{stream, heightPx, m_clock.nowMs() + kCacheLifetimeMs};
  return stream;
}

std::optional<PlayableTrailerStream> PlayableTrailerResolver::peekCached(
    const std::string& key) const {
  const auto it = m_cache.find(key);
  if (it == m_cache.end() || it->second.expiresAtMs < m_clock.nowMs()) return std::nullopt;
  return it->second.stream;
}

bool PlayableTrailerResolver::isCached(const std::string& key) const {
  const auto it = m_cache.find(key);
  return it != m_cache.end() && it->second.expiresAtMs > m_clock.nowMs();
}

void PlayableTrailerResolver::resetYoutubeClient() {
  // The member is emptied before close(), so it is null even if closing throws.
  auto client = std::move(m_youtube);
  if (!client) return;
  try {
    client->close();
  } catch (const std::exception&) {
    // A failing close leaves nothing to keep.
  }
}

void PlayableTrailerResolver::dispose() {
  resetYoutubeClient();
  m_cache.clear();
  // A running resolution holds its own pointer to its entry, so its waiters are still notified
  // after this.
  m_inFlight.clear();
}

}  // namespace tarvio::playback
