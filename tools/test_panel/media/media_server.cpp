#include "test_panel/media/media_server.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <httplib.h>

#include "test_panel/media/panel_stream_routes.h"
#include "test_panel/media/ts_timestamps.h"

namespace tarvio::test_panel {

namespace {

using Clock = std::chrono::steady_clock;
// The fixed MPEG-TS packet length. Offsets and write sizes in pacedTs are multiples of it, so a
// client starts on a packet boundary and a wrap never splits a packet.
constexpr std::size_t kTsPacket = 188;
// At 31,250 bytes per second one step earns about 312 bytes, so a sleep is normally followed by at
// least one whole packet.
constexpr auto kPaceStep = std::chrono::milliseconds(10);
// Sent at most per pacing step, so one write never blocks for long.
constexpr std::size_t kMaxChunk = 32 * kTsPacket;

// The size check comes first because std::equal reads as many characters from b as a holds. The
// casts are needed since std::tolower is undefined for a negative char.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps only letters, digits and - _ . ~ and writes every other byte as % and two hex digits: ':'
// is 0x3A, so it becomes "%3A". Iterating as unsigned char keeps c >> 4 within 0 to 15, a valid
// index into hex.
std::string percentEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

// Gives the value of the first header with this name, in logged order; a repeated header's later
// values are reached only through headers itself.
std::optional<std::string> MediaRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

// Everything the handlers touch. It lives on the heap at a fixed address because the routes and
// the server thread capture its pointer. The media library is held by reference and must outlive
// the server.
struct MediaServer::Impl {
  const MediaLibrary& media;
  MediaServerOptions options;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  // Zero of the live timeline: both the playlist window and the join position of a paced stream
  // are measured from here.
  const Clock::time_point started = Clock::now();
  // Polled by each paced stream, which has no end of its own, so that the server can shut down.
  std::atomic<bool> stopping{false};
  std::atomic<int> timeshiftStatus{0};

  mutable std::mutex mutex;  // guards log and files
  std::vector<MediaRequest> log;
  std::map<std::string, std::shared_ptr<const std::string>> files;
  StreamConnectionLog connections;
  PipedRoutes pipedRoutes{[this](MediaAsset asset, const char* type, httplib::Response& res) {
    if (require(asset, res)) res.set_content(*fileData(media.file(asset)), type);
  }};
  // Declared after connections, which its constructor receives. The callback gives null while the
  // VOD asset has not been made, so a file generated later is picked up without a restart.
  VodRoutes vodRoutes{[this]() -> std::shared_ptr<const std::string> {
                        if (!media.has(MediaAsset::vod)) return nullptr;
                        return fileData(media.file(MediaAsset::vod));
                      },
                      connections};

  Impl(const MediaLibrary& m, MediaServerOptions o) : media(m), options(o) {
    vodRoutes.setSolidColourFiles([this](std::int64_t id) -> std::shared_ptr<const std::string> {
      if (!media.hasSolidColours()) return nullptr;
      return fileData(media.solidColourTs(MediaLibrary::solidColourIndex(id)));
    });
  }

  // Returns the cached bytes of a file, reading it on first use. The lock is held during the read,
  // so simultaneous first requests load it once. Entries are never dropped: a file rewritten on
  // disk later is still served with its old bytes. The shared pointer lets a stream keep using the
  // data after the lock is released.
  std::shared_ptr<const std::string> fileData(const std::filesystem::path& path) {
    std::lock_guard lock(mutex);
    auto& slot = files[path.string()];
    // If the read throws, the slot stays null and the next request tries again.
    if (!slot) slot = std::make_shared<const std::string>(readFile(path));
    return slot;
  }

  bool require(MediaAsset asset, httplib::Response& res) const {
    if (media.has(asset)) return true;
    res.status = 404;
    res.set_content("asset not generated", "text/plain");
    return false;
  }

  // A sliding three-segment window over looped segments named prefix + "<n>.ts"; segment n
  // is served with the times of an unlooped stream (loopedSegment), so there is no
  // discontinuity to mark.
  void livePlaylist(httplib::Response& res, const std::string& prefix = "seg/") const {
    constexpr int segmentMs = MediaLibrary::kHlsSegmentSeconds * 1000;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
    // The window moves on by one segment every 2 s: 7.3 s after the start, 7300 / 2000 gives 3 and
    // the list holds segments 3, 4 and 5. The numbers never wrap here; loopedSegment maps them to
    // files.
    const std::int64_t first = elapsed / segmentMs;
    std::ostringstream out;
    out << "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" << MediaLibrary::kHlsSegmentSeconds
        << "\n#EXT-X-MEDIA-SEQUENCE:" << first << "\n";
    for (std::int64_t k = first; k < first + 3; ++k) {
      out << "#EXTINF:" << MediaLibrary::kHlsSegmentSeconds << ".000,\n" << prefix << k << ".ts\n";
    }
    res.set_header("Cache-Control", "no-cache");
    res.set_content(out.str(), "application/vnd.apple.mpegurl");
  }

  // Live segment `index` of a loop of `loops` files (`file(k)` names file k): the file's bytes,
  // their times moved on by the loops before it. Looped files would otherwise jump back in time
  // at each wrap, and a player joining just before one waits out the jump for its first picture.
  template <typename File>
  void loopedSegment(httplib::Response& res, std::int64_t index, int loops, File file) {
    // Full passes through the files before this segment. With 6 files, index 14 is in loop 2 and
    // plays file 2.
    const std::int64_t loop = std::max<std::int64_t>(index, 0) / loops;
    const std::optional<std::filesystem::path> path =
        channelFile(res, [&] { return file(static_cast<int>(index % loops)); });
    if (!path) return;
    constexpr std::int64_t kTicksPerSecond = 90'000;
    // MPEG-TS times count at 90 kHz. Loop 2 of six 2 s segments moves them by 2 * 6 * 2 * 90,000 =
    // 2,160,000 ticks, or 24 s, which continues where the previous pass ended.
    const std::int64_t ticks = loop * loops * MediaLibrary::kHlsSegmentSeconds * kTicksPerSecond;
    res.set_content(shiftTsTimestamps(*fileData(*path), ticks), "video/mp2t");
  }

  bool requireSolidColours(httplib::Response& res) const {
    if (media.hasSolidColours()) return true;
    res.status = 404;
    res.set_content("solid colours not generated", "text/plain");
    return false;
  }

  // The solid colours are made before the server starts; numbered channels as they are asked.
  bool requireChannels(httplib::Response& res) const {
    return options.channelNumber || requireSolidColours(res);
  }

  // The file `make` names (making a numbered channel may run ffmpeg); none, answered 500, when
  // that fails.
  template <typename Make>
  static std::optional<std::filesystem::path> channelFile(httplib::Response& res, Make make) {
    try {
      return make();
    } catch (const std::exception& e) {
      res.status = 500;
      res.set_content(e.what(), "text/plain");
      return std::nullopt;
    }
  }

  void localSegmentsPlaylist(httplib::Response& res) const {
    std::ostringstream out;
    out << "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" << MediaLibrary::kHlsSegmentSeconds
        << "\n#EXT-X-MEDIA-SEQUENCE:0\n";
    for (int k = 0; k < MediaLibrary::kHlsSegmentCount; ++k) {
      out << "#EXTINF:" << MediaLibrary::kHlsSegmentSeconds << ".000,\nfile://"
          << media.hlsSegment(k).string() << "\n";
    }
    out << "#EXT-X-ENDLIST\n";
    res.set_content(out.str(), "application/vnd.apple.mpegurl");
  }

  // Streams data at the mux rate from the live position; with stall set, goes silent after
  // options.stallAfter and closes after options.stallHold.
  void pacedTs(std::shared_ptr<const std::string> data, bool stall, httplib::Response& res,
               std::int64_t offsetSeconds = 0, std::string label = {}) {
    constexpr double bytesPerSecond = MediaLibrary::kTsMuxRateBitsPerSecond / 8.0;
    const auto joined = Clock::now();
    const double liveSeconds = std::chrono::duration<double>(joined - started).count() +
                               static_cast<double>(offsetSeconds);
    // Drops a partial packet at the end of the file. The result is a divisor below, so data must
    // hold at least one whole packet.
    const std::size_t size = data->size() / kTsPacket * kTsPacket;
    // Counted as open from the request on, before any byte is sent. The release callback at the
    // end hands the same number to closed().
    const std::size_t connection = connections.opened(label.empty() ? std::string("ts") : label);
    // Where a client joins the loop, rounded down to a packet. With a size of 624,912 bytes, 30 s
    // after the start is byte 937,500, which wraps to 312,588 and rounds to 312,456, about 10 s
    // into the file.
    const std::size_t startOffset =
        static_cast<std::size_t>(liveSeconds * bytesPerSecond) % size / kTsPacket * kTsPacket;
    // The provider below is called again and again for one response, so its progress is kept
    // outside the lambda and shared by its copies.
    auto sent = std::make_shared<std::size_t>(0);
    res.set_header("Cache-Control", "no-cache");
    // No length is given, so the response lasts until the provider returns false. Returning true
    // without writing keeps the connection open and silent, which both the pacing and the stall
    // use.
    res.set_content_provider(
        "video/mp2t",
        [this, data, stall, joined, size, startOffset, sent](std::size_t, httplib::DataSink& sink) {
          if (stopping) return false;
          // A client that went away ends the stream at once, not at the next failed write.
          if (sink.is_writable && !sink.is_writable()) return false;
          const auto now = Clock::now();
          const auto since = now - joined;
          if (stall && since >= options.stallAfter) {
            if (since >= options.stallAfter + options.stallHold) return false;
            std::this_thread::sleep_for(kPaceStep);
            return true;
          }
          // Worked out from the whole time since joining, not from the last step, so late wake-ups
          // do not add up and a slow client catches up afterwards.
          const auto due = static_cast<std::size_t>(std::chrono::duration<double>(since).count() *
                                                    bytesPerSecond);
          std::size_t want = due > *sent ? due - *sent : 0;
          // Cuts to whole packets; the rest stays due for a later step. After 100 ms 3,125 bytes
          // are due; with 2,820 sent, the missing 305 become one packet of 188.
          want = std::min(want, kMaxChunk) / kTsPacket * kTsPacket;
          if (want == 0) {
            std::this_thread::sleep_for(kPaceStep);
            return true;
          }
          // A chunk that crosses the end goes out in two writes: with 376 bytes left and 940
          // wanted, 376 come from the end and 564 from the start. The bytes repeat unchanged, so
          // unlike in loopedSegment the stream's times start over at the wrap.
          const std::size_t at = (startOffset + *sent) % size;
          const std::size_t first = std::min(want, size - at);
          if (!sink.write(data->data() + at, first)) return false;
          if (first < want && !sink.write(data->data(), want - first)) return false;
          *sent += want;
          return true;
        },
        [this, connection](bool) { connections.closed(connection); });
  }

  void routes() {
    // Runs before route matching, so requests that end in a 404 are logged too. Returning
    // Unhandled lets the normal routing go on.
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      MediaRequest entry{req.method, req.path, req.target, {}};
      for (const auto& header : req.headers) entry.headers.push_back(header);
      std::lock_guard lock(mutex);
      log.push_back(std::move(entry));
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Get(kLiveHlsPath, [this](const httplib::Request&, httplib::Response& res) {
      if (require(MediaAsset::liveHls, res)) livePlaylist(res);
    });
    server.Get(kLocalSegmentsHlsPath, [this](const httplib::Request&, httplib::Response& res) {
      if (require(MediaAsset::liveHls, res)) localSegmentsPlaylist(res);
    });
    server.Get(R"(/hls/seg/(\d+)\.ts)",
               [this](const httplib::Request& req, httplib::Response& res) {
                 if (!require(MediaAsset::liveHls, res)) return;
                 loopedSegment(res, std::stoll(req.matches[1]), MediaLibrary::kHlsSegmentCount,
                               [this](int k) { return media.hlsSegment(k); });
               });
    // Builds a handler for one asset. The inner lambda copies asset and stall because it outlives
    // this function.
    const auto live = [this](MediaAsset asset, bool stall) {
      return [this, asset, stall](const httplib::Request&, httplib::Response& res) {
        if (require(asset, res)) pacedTs(fileData(media.file(asset)), stall, res);
      };
    };
    server.Get(kLiveTsGop05Path, live(MediaAsset::liveTsGop05, false));
    server.Get(kLiveTsGop2Path, live(MediaAsset::liveTsGop2, false));
    server.Get(kStallingTsPath, live(MediaAsset::liveTsGop05, true));
    server.Get(kVodPath, [this](const httplib::Request&, httplib::Response& res) {
      if (require(MediaAsset::vod, res))
        res.set_content(*fileData(media.file(MediaAsset::vod)), "video/mp4");
    });
    PanelStreamHooks panel;
    panel.pacedTs = [this](httplib::Response& res, std::string label, std::int64_t offset) {
      if (require(MediaAsset::liveTsGop05, res)) {
        pacedTs(fileData(media.file(MediaAsset::liveTsGop05)), false, res, offset,
                std::move(label));
      }
    };
    panel.livePlaylist = [this](httplib::Response& res) {
      if (require(MediaAsset::liveHls, res)) livePlaylist(res);
    };
    panel.segment = [this](httplib::Response& res, std::int64_t index) {
      if (!require(MediaAsset::liveHls, res)) return;
      loopedSegment(res, index, MediaLibrary::kHlsSegmentCount,
                    [this](int k) { return media.hlsSegment(k); });
    };
    // The channel's own picture: its solid colour, or its numbered demo channel.
    const auto channelTs = [this](std::int64_t id) {
      // Asking for a numbered channel may run ffmpeg on the request's thread and throw, so both
      // this and channelSegment are called through channelFile.
      return options.channelNumber ? media.numberedChannelTs(options.channelNumber(id))
                                   : media.solidColourTs(MediaLibrary::solidColourIndex(id));
    };
    const auto channelSegment = [this](std::int64_t id, int k) {
      return options.channelNumber
                 ? media.numberedChannelHlsSegment(options.channelNumber(id), k)
                 : media.solidColourHlsSegment(MediaLibrary::solidColourIndex(id), k);
    };
    panel.solidTs = [this, channelTs](httplib::Response& res, std::string label, std::int64_t id) {
      if (!requireChannels(res)) return;
      const auto file = channelFile(res, [&] { return channelTs(id); });
      if (file) pacedTs(fileData(*file), false, res, 0, std::move(label));
    };
    panel.solidPlaylist = [this](httplib::Response& res, std::int64_t id) {
      if (requireChannels(res)) {
        // The id goes into the segment names, such as "7/3.ts", so each later segment request says
        // which channel it belongs to. The playlist itself does not make a numbered channel; the
        // first segment request does.
        livePlaylist(res, std::to_string(id) + "/");
      }
    };
    panel.solidSegment = [this, channelSegment](httplib::Response& res, std::int64_t id,
                                                std::int64_t index) {
      if (!requireChannels(res)) return;
      // These channels loop over 10 segments, not 6: index 23 plays file 3 with its times moved on
      // by 40 s. Capturing by reference works because the file is chosen before this call returns.
      loopedSegment(res, index, MediaLibrary::kSolidColourHlsSegments,
                    [&](int k) { return channelSegment(id, k); });
    };
    // Read at each call, so setTimeshiftStatus works while the server runs; the options below are
    // copied once.
    panel.timeshiftStatus = [this] { return timeshiftStatus.load(); };
    panel.solidColours = options.solidColourLive || static_cast<bool>(options.channelNumber);
    panel.liveAsHls = options.panelLiveAsHls;
    panel.user = options.panelUser;
    panel.password = options.panelPassword;
    installPanelStreamRoutes(server, std::move(panel));
    server.Get(R"(/solid/(\d+)\.ts)", [this](const httplib::Request& req, httplib::Response& res) {
      if (!requireSolidColours(res)) return;
      const auto colour = MediaLibrary::solidColourIndex(std::stoll(req.matches[1]));
      res.set_content(*fileData(media.solidColourTs(colour)), "video/mp2t");
    });
    server.Get(kRedirectPath, [](const httplib::Request& req, httplib::Response& res) {
      const int status = req.has_param("status") ? std::stoi(req.get_param_value("status")) : 302;
      res.set_redirect(req.get_param_value("to"), status);
    });
    if (!options.panelApiBase.empty()) {
      const auto toPanel = [this](const httplib::Request& req, httplib::Response& res) {
        // Uses target, not path, so the query string travels with the redirect.
        res.set_redirect(options.panelApiBase + req.target, 302);
      };
      server.Get("/player_api.php", toPanel);
      server.Get("/xmltv.php", toPanel);
    }
    vodRoutes.install(server);
    pipedRoutes.install(server);
  }
};

MediaServer::MediaServer(const MediaLibrary& media, MediaServerOptions options)
    : m(std::make_unique<Impl>(media, options)) {
  // Routes must be in place before the thread below starts accepting, as handlers are looked up
  // without a lock.
  m->routes();
  // Short keep-alive, so stopping never waits long for an idle connection.
  m->server.set_keep_alive_timeout(1);
  // Binding here, not on the thread, makes the port known when the constructor returns, and a
  // failure throws before there is a thread to join.
  m->port = m->server.bind_to_any_port("127.0.0.1");
  if (m->port <= 0) throw std::runtime_error("media server: cannot bind 127.0.0.1");
  m->thread = std::thread([impl = m.get()] { impl->server.listen_after_bind(); });
  // stop() does nothing before the accept loop runs: a server destroyed right after it was made
  // would otherwise wait for its thread forever.
  while (!m->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

MediaServer::~MediaServer() {
  // Must come before the join: the accept loop waits for its running handlers, and a paced stream
  // leaves only when it sees this flag or its client goes away.
  m->stopping = true;
  m->server.stop();
  if (m->thread.joinable()) m->thread.join();
}

int MediaServer::port() const { return m->port; }

std::string MediaServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(m->port) + std::string(path);
}

// The location is encoded so that its own '?' and '&' stay inside the "to" parameter. No status is
// added, so the redirect answers 302.
std::string MediaServer::redirectUrl(std::string_view location) const {
  return url(kRedirectPath) + "?to=" + percentEncode(location);
}

// A copy taken under the lock; requests that arrive later are not in it.
std::vector<MediaRequest> MediaServer::requests() const {
  std::lock_guard lock(m->mutex);
  return m->log;
}

void MediaServer::setVodRoutes(VodRouteOptions options) {
  m->vodRoutes.setOptions(std::move(options));
}

DownloadBodies& MediaServer::downloadBodies() { return m->vodRoutes.downloads(); }

void MediaServer::setPipedAnswer(int instance, PipedAnswer answer) {
  m->pipedRoutes.setAnswer(instance, answer);
}

std::string MediaServer::pipedInstanceUrl(int instance) const {
  return url(PipedRoutes::instancePath(instance));
}

void MediaServer::setTimeshiftStatus(int status) { m->timeshiftStatus = status; }

const StreamConnectionLog& MediaServer::connections() const { return m->connections; }

std::vector<StreamConnection> MediaServer::streamConnections() const {
  return m->connections.connections();
}

// Matches the path exactly and without its query string, in order of arrival. Moving entries out
// is fine because requests() returned a copy, not the log.
std::vector<MediaRequest> MediaServer::requestsTo(std::string_view path) const {
  std::vector<MediaRequest> matching;
  for (auto& request : requests()) {
    if (request.path == path) matching.push_back(std::move(request));
  }
  return matching;
}

}  // namespace tarvio::test_panel
