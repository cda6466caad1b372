#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "test_panel/media/download_bodies.h"

namespace httplib {
class Server;
}

namespace tarvio::test_panel {

class StreamConnectionLog;

// How the movie and episode addresses answer.
struct VodRouteOptions {
  // Redirects (each answered with redirectStatus) between the panel's address and the file.
  int redirectHops = 0;
  int redirectStatus = 302;
  // Stream ids that answer 404, as a panel does for a title it no longer has.
  std::vector<std::int64_t> missingIds{};
  // Every title answers the whole solid-colour file of its id (see setSolidColourFiles), so
  // each movie and episode shows a colour of its own.
  bool solidColour = false;
  // The file's bytes at this rate (0: as fast as the connection takes them), so a download of
  // a real title shows its progress for a while.
  std::int64_t bytesPerSecond = 0;
};

// The panel's movie and episode addresses, /movie/<user>/<password>/<id>.<ext> and
// /series/<user>/<password>/<id>.<ext>, answered with the VOD file (any id, any extension, any
// account) behind the configured redirect chain. The hops are /vod-hop/<left>/<kind>/<id>.<ext>.
// An id with a download body (downloads()) answers that body instead, directly; the extension
// may be any text, percent-encoded in the last segment.
// Every answer that carries media is recorded in the connection log ("movie <id>",
// "series <id>") from its first byte until the connection ends.
class VodRoutes {
 public:
  static constexpr const char* kHopPrefix = "/vod-hop/";

  // fileData answers the VOD file, or null while it is not generated (404).
  VodRoutes(std::function<std::shared_ptr<const std::string>()> fileData,
            StreamConnectionLog& connections);

  void install(httplib::Server& server);
  // The solid-colour file of a stream id, or null while none is made; before install().
  void setSolidColourFiles(std::function<std::shared_ptr<const std::string>(std::int64_t id)> file);
  // Any thread; applies to the next request.
  void setOptions(VodRouteOptions options);
  VodRouteOptions options() const;
  DownloadBodies& downloads() { return m_downloads; }

 private:
  std::function<std::shared_ptr<const std::string>()> m_fileData;
  std::function<std::shared_ptr<const std::string>(std::int64_t id)> m_solidFile;
  StreamConnectionLog& m_connections;
  mutable std::mutex m_mutex;
  VodRouteOptions m_options;
  DownloadBodies m_downloads;
};

}  // namespace tarvio::test_panel
