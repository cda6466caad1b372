/*
 * Registers the panel's live and archive addresses on an HTTP server and leaves the media itself
 * to callbacks. A live playlist or stream request, or an archive request, first has its account
 * checked; then the mode flags choose which hook writes the response. The playlists name their
 * segments relatively, so a player comes back through the segment routes here with the id and
 * index in the path.
 */
#include "test_panel/media/panel_stream_routes.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <httplib.h>

namespace tarvio::test_panel {

namespace {

// Each channel starts at its own place in the looped file, so two channels never show the same
// picture at the same moment.
constexpr std::int64_t kSecondsPerChannel = 3;

// Name and password are checked apart: with only a user configured, that user gets in with any
// password.
bool allowed(const PanelStreamHooks& hooks, const std::string& user, const std::string& password) {
  return (hooks.user.empty() || hooks.user == user) &&
         (hooks.password.empty() || hooks.password == password);
}

}  // namespace

void installPanelStreamRoutes(httplib::Server& server, PanelStreamHooks hooks) {
  // One hooks object serves every handler and lives as long as the server keeps any of them.
  auto shared = std::make_shared<PanelStreamHooks>(std::move(hooks));
  server.Get(R"(/live/([^/]+)/([^/]+)/(\d+)\.ts)",
             [shared](const httplib::Request& req, httplib::Response& res) {
               if (!allowed(*shared, req.matches[1], req.matches[2])) {
                 res.status = 401;
                 return;
               }
               const std::int64_t id = std::stoll(req.matches[3]);
               // Tested before solidColours, so with both flags set the client is redirected and
               // the .m3u8 route then picks the colour.
               if (shared->liveAsHls) {
                 // The relative Location keeps the account in the path: /live/u/p/7.ts leads to
                 // /live/u/p/7.m3u8.
                 res.set_redirect(std::to_string(id) + ".m3u8", 302);
                 return;
               }
               if (shared->solidColours) {
                 shared->solidTs(res, "live " + std::to_string(id), id);
                 return;
               }
               // Stream id 7 joins 7 * 3 = 21 seconds into the file.
               shared->pacedTs(res, "live " + std::to_string(id), id * kSecondsPerChannel);
             });
  server.Get(R"(/live/([^/]+)/([^/]+)/(\d+)\.m3u8)",
             [shared](const httplib::Request& req, httplib::Response& res) {
               if (!allowed(*shared, req.matches[1], req.matches[2])) {
                 res.status = 401;
                 return;
               }
               if (shared->solidColours) {
                 shared->solidPlaylist(res, std::stoll(req.matches[3]));
                 return;
               }
               shared->livePlaylist(res);
             });
  server.Get(R"(/live/([^/]+)/([^/]+)/(\d+)/(\d+)\.ts)",
             [shared](const httplib::Request& req, httplib::Response& res) {
               shared->solidSegment(res, std::stoll(req.matches[3]), std::stoll(req.matches[4]));
             });
  server.Get(R"(/live/([^/]+)/([^/]+)/seg/(\d+)\.ts)",
             [shared](const httplib::Request& req, httplib::Response& res) {
               shared->segment(res, std::stoll(req.matches[3]));
             });
  server.Get("/streaming/timeshift.php", [shared](const httplib::Request& req,
                                                  httplib::Response& res) {
    if (!allowed(*shared, req.get_param_value("username"), req.get_param_value("password")) ||
        !req.has_param("stream") || !req.has_param("start")) {
      res.status = 401;
      return;
    }
    // Asked on each request, so the status can change while the server runs; an unset hook counts
    // as 0, since calling an empty std::function throws.
    if (const int status = shared->timeshiftStatus ? shared->timeshiftStatus() : 0; status != 0) {
      res.status = status;
      return;
    }
    // With solid colours an archive shows its stream's colour, as its live form does.
    const std::string stream = req.get_param_value("stream");
    if (shared->solidColours) {
      // Unlike the ids in the live paths, this one comes from the query, where no route pattern
      // has limited it to digits. Twelve digits fit in 64 bits, so stoll can't throw below.
      if (stream.empty() || stream.size() > 12 ||
          !std::all_of(stream.begin(), stream.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        res.status = 404;
        return;
      }
      shared->solidTs(res, "archive " + stream, std::stoll(stream));
      return;
    }
    shared->pacedTs(res, "archive " + stream, 0);
  });
}

}  // namespace tarvio::test_panel
