/*
 * Registers the movie, episode and hop routes on an httplib server and answers them with the VOD
 * file or a colour file chosen by id. A request to the panel's address is matched by its last
 * segment, offered to the download bodies, checked against the missing ids, and then redirected or
 * served. The hops left travel in the address itself, so the server keeps no state between the
 * redirects of a chain. Options are copied out under the mutex, so it is not held while a file is
 * sent.
 */
#include "test_panel/media/vod_routes.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <regex>
#include <thread>
#include <utility>

#include <httplib.h>

#include "test_panel/media/stream_connection_log.h"

namespace tarvio::test_panel {

namespace {

std::string hopPath(int left, const std::string& kind, const std::string& file) {
  return std::string(VodRoutes::kHopPrefix) + std::to_string(left) + "/" + kind + "/" + file;
}

}  // namespace

VodRoutes::VodRoutes(std::function<std::shared_ptr<const std::string>()> fileData,
                     StreamConnectionLog& connections)
    : m_fileData(std::move(fileData)), m_connections(connections) {}

void VodRoutes::setOptions(VodRouteOptions options) {
  std::lock_guard lock(m_mutex);
  m_options = std::move(options);
}

void VodRoutes::setSolidColourFiles(
    std::function<std::shared_ptr<const std::string>(std::int64_t id)> file) {
  m_solidFile = std::move(file);
}

VodRouteOptions VodRoutes::options() const {
  std::lock_guard lock(m_mutex);
  return m_options;
}

void VodRoutes::install(httplib::Server& server) {
  // Sends the file (byte ranges answered by the server) and logs the connection until it ends.
  const auto serveFile = [this](httplib::Response& res, const std::string& kind,
                                const std::string& id) {
    auto data = options().solidColour && m_solidFile ? m_solidFile(std::stoll(id)) : m_fileData();
    if (!data) {
      res.status = 404;
      res.set_content("asset not generated", "text/plain");
      return;
    }
    const auto connection = m_connections.opened(kind + " " + id);
    const std::int64_t pace = options().bytesPerSecond;
    // The provider runs after the handler has returned, so it keeps its own share of the file's
    // bytes; the pace is fixed here for the whole answer.
    res.set_content_provider(
        data->size(), "video/mp4",
        [data, pace](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          // At 1,000,000 bytes per second a step waits 10 ms and sends at most 10,000 bytes; the
          // floor of 1 keeps a rate below 100 from asking for empty writes.
          if (pace > 0) {
            // A hundredth of a second's bytes per step.
            length =
                std::min(length, static_cast<std::size_t>(std::max<std::int64_t>(1, pace / 100)));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
          return sink.write(data->data() + offset, length);
        },
        [this, connection](bool) { m_connections.closed(connection); });
  };
  const auto redirect = [this](const httplib::Request& req, httplib::Response& res,
                               const std::string& path) {
    // The request's own Host value keeps the chain on the address the client used.
    res.set_redirect("http://" + req.get_header_value("Host") + path, options().redirectStatus);
  };

  // The server decodes the path first, so a password may hold "/": the id and extension are
  // read from the last segment of the address as sent.
  server.Get(R"(/(movie|series)/.+)",
             [this, serveFile, redirect](const httplib::Request& req, httplib::Response& res) {
               static const std::regex lastSegment(R"(/((\d+)\.[^/?#]*)(?:[?#].*)?$)");
               std::smatch m;
               // For "/movie/u/p%2Fq/12.mp4?x=1" the file is "12.mp4" and the id "12"; a last
               // segment without digits before a dot gets 404.
               if (!std::regex_search(req.target, m, lastSegment)) {
                 res.status = 404;
                 res.set_content("no such title", "text/plain");
                 return;
               }
               const std::string kind = req.matches[1];
               const std::string file = m[1];
               const std::string idText = m[2];
               const auto current = options();
               const std::int64_t id = std::stoll(idText);
               // Asked before the missing ids, so an id that has a download body answers it even
               // when it is also listed as missing.
               if (m_downloads.serve(id, req, res)) return;
               if (std::find(current.missingIds.begin(), current.missingIds.end(), id) !=
                   current.missingIds.end()) {
                 res.status = 404;
                 res.set_content("no such title", "text/plain");
                 return;
               }
               // With redirectHops 2 the client is sent to /vod-hop/1/…, then to /vod-hop/0/…,
               // which serves the file: two redirects in all.
               if (current.redirectHops <= 0) return serveFile(res, kind, idText);
               redirect(req, res, hopPath(current.redirectHops - 1, kind, file));
             });
  server.Get(R"(/vod-hop/(\d+)/(movie|series)/((\d+)\.\w+))",
             [serveFile, redirect](const httplib::Request& req, httplib::Response& res) {
               const int left = std::stoi(req.matches[1]);
               if (left <= 0) return serveFile(res, req.matches[2], req.matches[4]);
               redirect(req, res, hopPath(left - 1, req.matches[2], req.matches[3]));
             });
}

}  // namespace tarvio::test_panel
