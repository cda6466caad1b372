#pragma once

#include <chrono>
#include <memory>
#include <string>

#include <QTemporaryDir>

#include "data/local/app_settings_dao.h"
#include "data/local/database_helper.h"
#include "panel/http_client_factory.h"
#include "panel/user_agent_service.h"
#include "test_panel.h"

namespace tarvio::panel::test {

// The one password of the panel tests: it holds every character that changes a query or a path
// when it is not encoded. The test run's whole log output is searched for it.
inline constexpr const char* kPassword = "Pa&s=w+rd/5ecr3t#x";
inline constexpr const char* kUser = "ana";

// Short time-outs, so failures show within a second.
inline HttpClientProfiles quickProfiles() {
  using namespace std::chrono_literals;
  HttpClientProfiles p;
  p.api = {1500ms, 1500ms};
  p.playbackResolver = {1500ms, 1500ms};
  p.largeDownload = {1500ms, 1500ms};
  return p;
}

// A temporary database, the User-Agent service over it, and a running loopback panel that knows
// the account kUser / kPassword.
class PanelFixture {
 public:
  PanelFixture() {
    panel.addAccount({.username = kUser, .password = kPassword});
    panel.start();
  }

  std::string url(const std::string& path = "") const { return panel.baseUrl() + path; }
  std::string streamPath(const std::string& kind, const std::string& file) const {
    // The credentials as a path segment: "/" and "#" percent-encoded, as stream addresses hold
    // them.
    return "/" + kind + "/" + kUser + "/Pa&s=w+rd%2F5ecr3t%23x/" + file;
  }

  QTemporaryDir dir;
  data::DatabaseHelper database{dir.path()};
  data::AppSettingsDao settings{database};
  UserAgentService userAgent{&settings};
  test_panel::TestPanel panel;
};

}  // namespace tarvio::panel::test
