#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "test_catalogue.h"
#include "test_panel.h"

namespace tarvio::test_panel {

// The guide of a TestPanel made per stream, for tests of the guide repository: the player API's
// get_short_epg and get_simple_data_table answer from the programmes set here (other streams and
// other actions from the panel's catalogue), and XMLTV documents are served at any path.
// get_short_epg checks its limit: without a positive whole number it answers 400; with one it
// gives at most that many programmes. The panel's own faults, request log and concurrency count
// apply to these routes as to every other. Setters are thread-safe.
class GuidePanel {
 public:
  // Installs the routes; the panel must not be serving requests yet or the setters may race
  // with its first answers (they are safe, only the outcome is then open).
  explicit GuidePanel(TestPanel& panel);

  // The stream's guide; an empty list answers with no listings.
  void setProgrammes(int streamId, std::vector<CatalogueProgramme> programmes);
  // Every guide request of the stream answers with this status (and a short text body).
  void setStatus(int streamId, int status);
  void clearStatus(int streamId);

  // A document at the path (GET), as given: plain or gzip bytes, whatever the name says.
  void serveDocument(const std::string& path, std::string bytes,
                     std::string contentType = "application/xml");

  // The limits the panel was asked for, in order, for one stream.
  std::vector<int> shortEpgLimits(int streamId) const;

 private:
  struct State {
    std::mutex mutex;
    std::map<int, std::vector<CatalogueProgramme>> programmes;
    std::map<int, int> statuses;
  };

  TestPanel& m_panel;
  std::shared_ptr<State> m_state = std::make_shared<State>();  // shared with the route handlers
};

}  // namespace tarvio::test_panel
