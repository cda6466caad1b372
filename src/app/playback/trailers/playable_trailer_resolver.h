#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "catalogue/tmdb_trailer_panel_client.h"
#include "data/local/tmdb_trailer_key_cache_dao.h"
#include "playback/trailers/trailer_stream_pick.h"
#include "playback/trailers/youtube_manifest_client.h"
#include "support/http/http_client.h"
#include "support/time/clock.h"

namespace tarvio::playback {

struct PlayableTrailerRequest {
  std::string cacheKey;  // "movie:<stream id>", "series:<series id>"
  std::optional<std::string> trailerText1{};
  std::optional<std::string> trailerText2{};  // examined first
  std::optional<std::string> tmdbId{};
  bool isTv = false;
};

struct PlayableTrailerStream {
  std::string videoUrl;
  std::optional<std::string> audioUrl;

  bool operator==(const PlayableTrailerStream&) const = default;
};

struct PlayableTrailerResolverOptions {
  YoutubeManifestClientFactory manifestClients{};          // none: straight to Piped
  std::vector<std::string> pipedInstances{};               // the operator's, in order
  std::shared_ptr<support::http::HttpClient> pipedHttp{};  // none: makePipedHttpClient()
  std::chrono::milliseconds manifestTimeout = std::chrono::seconds(12);

  // The operator's Piped instances; no manifest client (none is built into the program).
  static PlayableTrailerResolverOptions fromSettings(
      const data::OperatorSettings& settings = data::OperatorSettings::current());
};

// Turns a title's trailer texts and TMDB id into a stream the player can open: a direct address,
// else a YouTube id (from the texts or the TMDB key) through the manifest client and then Piped.
// Results are kept 1800 s; concurrent calls for one key share one resolution. UI thread only.
class PlayableTrailerResolver {
 public:
  static constexpr std::int64_t kCacheLifetimeMs = 1'800'000;
  static constexpr int kManifestTries = 2;

  PlayableTrailerResolver(data::TmdbTrailerKeyCacheDao& keyCache,
                          catalogue::TmdbTrailerPanelClient& keyClient,
                          PlayableTrailerResolverOptions options = {},
                          const support::Clock& clock = support::Clock::system());
  ~PlayableTrailerResolver();
  PlayableTrailerResolver(const PlayableTrailerResolver&) = delete;
  PlayableTrailerResolver& operator=(const PlayableTrailerResolver&) = delete;

  // None when nothing plays (nothing is cached then). A key cache database error propagates.
  QCoro::Task<std::optional<PlayableTrailerStream>> resolve(PlayableTrailerRequest request);
  std::optional<PlayableTrailerStream> peekCached(const std::string& key) const;
  bool isCached(const std::string& key) const;
  void resetYoutubeClient();
  void dispose();

  int maxHeightPx = 1080;
  std::optional<std::int64_t> bitrateCapBps{};  // none: TrailerPreviewBandwidth::maxBitrateBps
  bool muxedOnly = false;

  // How many manifest clients were made so far; for tests and logs.
  int manifestClientsMade() const { return m_clientsMade; }

 private:
  struct CacheEntry {
    PlayableTrailerStream stream;
    std::optional<int> heightPx;
    std::int64_t expiresAtMs = 0;
  };
  struct InFlight;

  QCoro::Task<std::optional<PlayableTrailerStream>> resolveUncached(PlayableTrailerRequest request);
  QCoro::Task<std::optional<std::string>> resolveTmdbYoutubeKey(bool isTv, std::string tmdbId);
  QCoro::Task<std::optional<TrailerStreamPick>> resolveYoutubeManifest(std::string id);
  PlayableTrailerStream remember(const std::string& key, PlayableTrailerStream stream,
                                 std::optional<int> heightPx);
  std::int64_t bitrateCap() const;

  data::TmdbTrailerKeyCacheDao& m_keyCache;        // borrowed
  catalogue::TmdbTrailerPanelClient& m_keyClient;  // borrowed
  PlayableTrailerResolverOptions m_options;
  const support::Clock& m_clock;
  std::map<std::string, CacheEntry> m_cache;
  std::map<std::string, std::shared_ptr<InFlight>> m_inFlight;
  std::unique_ptr<YoutubeManifestClient> m_youtube;
  int m_clientsMade = 0;
};

}  // namespace tarvio::playback
