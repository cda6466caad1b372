#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "app/panel/panel_test_util.h"
#include "panel/backend/iptv_backend_endpoint.h"
#include "test_panel.h"

namespace tarvio::frame::test {

// A loopback panel that accepts the test account: another backend of it, answering at once or
// after a delay.
struct LoopbackBackend {
  explicit LoopbackBackend(std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
    panel.addAccount({.username = panel::test::kUser, .password = panel::test::kPassword});
    if (delay.count() > 0) {
      panel.setFault("/player_api.php", test_panel::PanelFault::delayed(delay));
    }
    panel.start();
  }
  panel::IptvBackendEndpoint endpoint(std::string id) const {
    return {std::move(id), panel.baseUrl(), std::nullopt, 0};
  }
  test_panel::TestPanel panel;
};

}  // namespace tarvio::frame::test
