/*
 * Answers show searches from a map of titles to JSON texts, through a route added to an inner
 * panel.
 */
#include "tv_metadata_panel.h"

namespace tarvio::test_panel {

TvMetadataPanel::TvMetadataPanel() : m_server(CatalogueSize::tiny()) {
  m_server.addRoute(
      "GET", kSearchPath, [this](const httplib::Request& req, httplib::Response& res) {
        // Requests run on the panel's threads while a test may change the shows, so the lookup and
        // the use of its result share one lock.
        std::lock_guard lock(m_mutex);
        const auto it = m_shows.find(req.get_param_value("q"));
        if (it == m_shows.end()) {
          res.status = 404;
          res.set_content(R"({"name":"Not Found","message":"","code":0,"status":404})",
                          "application/json");
          return;
        }
        res.set_content(it->second, "application/json");
      });
}

void TvMetadataPanel::setShow(const std::string& title, std::string showJson) {
  std::lock_guard lock(m_mutex);
  // A second call for the same title replaces its answer.
  m_shows[title] = std::move(showJson);
}

void TvMetadataPanel::clearShows() {
  std::lock_guard lock(m_mutex);
  m_shows.clear();
}

}  // namespace tarvio::test_panel
