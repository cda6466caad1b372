#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace tarvio::test_panel {

// What the panel's stream routes borrow from the media server.
struct PanelStreamHooks {
  // Paced MPEG-TS (key frame every 0.5 s) joined `offsetSeconds` into the looped file; the
  // connection is logged under `label` while it is open.
  std::function<void(httplib::Response&, std::string label, std::int64_t offsetSeconds)> pacedTs;
  // The live HLS playlist whose segments are "seg/<n>.ts" beside it.
  std::function<void(httplib::Response&)> livePlaylist;
  std::function<void(httplib::Response&, std::int64_t index)> segment;
  // The solid-colour channels (MediaLibrary::kSolidColours), each id its own colour: the paced
  // TS of that colour, and its live playlist whose segments are "<id>/<n>.ts" beside it.
  std::function<void(httplib::Response&, std::string label, std::int64_t id)> solidTs;
  std::function<void(httplib::Response&, std::int64_t id)> solidPlaylist;
  std::function<void(httplib::Response&, std::int64_t id, std::int64_t index)> solidSegment;
  // A status the archive route answers instead of its stream; 0 or empty: it plays.
  std::function<int()> timeshiftStatus;
  bool solidColours = false;
  bool liveAsHls = false;
  std::string user;  // empty: any
  std::string password;
};

// The panel's stream address forms: /live/<user>/<password>/<id>.ts (each id its own paced
// stream; in the HLS mode a redirect to the .m3u8 form), /live/<user>/<password>/<id>.m3u8 and
// its segments, and /streaming/timeshift.php (the archive from its start). With solidColours,
// the live forms and the archive play the id's solid-colour channel instead.
void installPanelStreamRoutes(httplib::Server& server, PanelStreamHooks hooks);

}  // namespace tarvio::test_panel
