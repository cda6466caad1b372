#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>

#include "app/frame/backend/loopback_backend.h"
#include "app/frame/frame_test_fixture.h"
#include "app/panel/panel_test_util.h"
#include "frame/backend/observed_backend_selector.h"
#include "panel/backend/iptv_backend_endpoint.h"
#include "settings/backend_controls_view_model.h"
#include "support/coro/blocking_wait.h"
#include "test_panel.h"

namespace tarvio::settings::test {

// An address nothing listens on: a port taken and given back.
inline std::string refusingAddress() {
  QTcpServer server;
  server.listen(QHostAddress::LocalHost, 0);
  return "http://127.0.0.1:" + std::to_string(server.serverPort());
}

using frame::test::LoopbackBackend;

// Calls every control that changes the selection while the selector runs `probing` (in manual
// mode), then checks once it has ended that none of them reached the selector.
inline void expectNoSelectionCallDuringProbe(BackendControlsViewModel& model,
                                             frame::ObservedBackendSelector& selector,
                                             QCoro::Task<void> probing, const std::string& other) {
  ASSERT_TRUE(selector.isProbing());
  const auto manualBefore = selector.manualBackendId();
  const auto activeBefore = selector.activeBackendId();
  model.chooseMode(QStringLiteral("auto"));
  model.chooseBackend(QString::fromStdString(other));
  model.retest();
  support::blockingWait(std::move(probing));
  frame::test::FrameFixture::spin(100);
  EXPECT_EQ(selector.selectionMode(), data::BackendSelectionMode::manual);
  EXPECT_EQ(selector.manualBackendId(), manualBefore);
  EXPECT_EQ(selector.activeBackendId(), activeBefore);
  EXPECT_FALSE(selector.isProbing()) << "no re-test followed";
  EXPECT_TRUE(model.manualMode());
}

}  // namespace tarvio::settings::test
