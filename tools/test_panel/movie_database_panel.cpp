/*
 * Puts a catch-all GET route on a tiny-catalogue TestPanel; its handler refuses with 401 and a
 * JSON error body.
 */
#include "movie_database_panel.h"

namespace tarvio::test_panel {

MovieDatabasePanel::MovieDatabasePanel() : m_server(CatalogueSize::tiny()) {
  m_server.addRoute("GET", "/.*", [](const httplib::Request&, httplib::Response& res) {
    res.status = 401;
    res.set_content(R"({"status_code":7,"status_message":"Invalid API key"})", "application/json");
  });
}

}  // namespace tarvio::test_panel
