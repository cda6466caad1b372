#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "test_panel/media/media_library.h"
#include "test_panel/media/piped_routes.h"
#include "test_panel/media/stream_connection_log.h"
#include "test_panel/media/vod_routes.h"

namespace tarvio::test_panel {

// One request as the server received it.
struct MediaRequest {
  std::string method;
  std::string path;    // without the query
  std::string target;  // the address as sent, not decoded
  std::vector<std::pair<std::string, std::string>> headers;

  // The first value of a header, the name compared without regard to case.
  std::optional<std::string> header(std::string_view name) const;
};

struct MediaServerOptions {
  // The stalling stream sends this much paced media, then holds the connection open silently
  // for stallHold before it closes it.
  std::chrono::milliseconds stallAfter{2000};
  std::chrono::milliseconds stallHold{30000};
  // The panel's live addresses: the .ts form redirects to the live HLS playlist.
  bool panelLiveAsHls = false;
  // The panel's live addresses play solid-colour channels, one colour per stream id
  // (MediaLibrary::kSolidColours; MediaLibrary::ensureSolidColours() first).
  bool solidColourLive = false;
  // The panel account the stream routes accept; empty: any.
  std::string panelUser{};
  std::string panelPassword{};
  // Where the panel's API and guide requests (player_api.php, xmltv.php) are sent on with a 302,
  // for a client whose server address is this one; empty: they are not answered.
  std::string panelApiBase{};
  // When set, the panel's live addresses and the archive play the demo's numbered channels
  // (MediaLibrary::numberedChannelTs): stream id n shows channel channelNumber(n), made on its
  // first request.
  std::function<int(std::int64_t streamId)> channelNumber{};
};

// Serves MediaLibrary assets over HTTP on 127.0.0.1 from an ephemeral port, on its own threads,
// from construction until destruction; logs the method, path and headers of every request.
// Live streams run on the server's clock: a client joins wherever the stream is at that moment.
class MediaServer {
 public:
  // Live HLS: a sliding three-segment window over the looped 2 s segments (discontinuity at
  // each loop), advancing every 2 s.
  static constexpr const char* kLiveHlsPath = "/hls/live.m3u8";
  // An HLS playlist whose segments are file:// addresses of the generated segments.
  static constexpr const char* kLocalSegmentsHlsPath = "/hls/local.m3u8";
  // Live MPEG-TS paced at the mux rate, joined at the live position (mid-GOP in general).
  static constexpr const char* kLiveTsGop05Path = "/live/gop05.ts";
  static constexpr const char* kLiveTsGop2Path = "/live/gop2.ts";
  // Like kLiveTsGop05Path, but goes silent after MediaServerOptions::stallAfter.
  static constexpr const char* kStallingTsPath = "/live/stall.ts";
  // The panel's address forms (panel_stream_routes.h): /live/<user>/<password>/<id>.ts and
  // .m3u8, /streaming/timeshift.php.
  // The VOD file with byte ranges.
  static constexpr const char* kVodPath = "/vod/movie.mp4";
  // The solid-colour channel of stream id <n> as a whole file (MediaLibrary::kSolidColourSeconds
  // long, with a duration): "/solid/<n>.ts".
  static constexpr const char* kSolidColourFilePrefix = "/solid/";
  // Answers 302 (or the status given by ?status=) with the Location given by ?to=.
  static constexpr const char* kRedirectPath = "/redirect";

  explicit MediaServer(const MediaLibrary& media, MediaServerOptions options = {});
  ~MediaServer();
  MediaServer(const MediaServer&) = delete;
  MediaServer& operator=(const MediaServer&) = delete;

  int port() const;
  // "http://127.0.0.1:<port>" + path.
  std::string url(std::string_view path) const;
  // The address of kRedirectPath that sends a client to location.
  std::string redirectUrl(std::string_view location) const;

  std::vector<MediaRequest> requests() const;
  // Every paced stream connection so far, in the order they opened.
  std::vector<StreamConnection> streamConnections() const;
  std::vector<MediaRequest> requestsTo(std::string_view path) const;

  // Movies and episodes at the panel's address forms (see VodRoutes); base url("") as server.
  void setVodRoutes(VodRouteOptions options);
  // Generated download bodies at the same addresses, by id (see DownloadBodies).
  DownloadBodies& downloadBodies();
  // Piped stand-ins over the trailer media (see PipedRoutes); base addresses of instance n.
  void setPipedAnswer(int instance, PipedAnswer answer);
  std::string pipedInstanceUrl(int instance) const;
  // Stream connections from their first byte until they end.
  const StreamConnectionLog& connections() const;
  // The archive route (/streaming/timeshift.php) answers this status with no body from now on,
  // as a server missing the segment does; 0: it plays again.
  void setTimeshiftStatus(int status);

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace tarvio::test_panel
