#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/config/operator_settings.h"
#include "operator_panel.h"
#include "panel/operator/panel_sync_api_client.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::panel::test {

inline constexpr const char* kAppKey = "amber-cloud-river";

// Operator settings that point every operator address at the given base addresses.
inline data::OperatorSettings settingsFor(std::vector<std::string> bases) {
  data::OperatorSettings s;
  s.panelApiHosts = bases;
  s.panelSyncHosts = std::move(bases);
  s.appKey = kAppKey;
  return s;
}

// Time-outs short enough for tests, long enough for a loaded machine.
inline PanelSyncTimeouts quickTimeouts() {
  using namespace std::chrono_literals;
  return PanelSyncTimeouts{.connect = 2s, .receive = 2s, .retryDelay = 200ms};
}

// Runs the task and returns the exception it ends with (fails the test when it ends normally).
template <class E, class Task>
E failureOf(Task&& task) {
  try {
    support::blockingWait(std::forward<Task>(task));
  } catch (const E& e) {
    return e;
  }
  ADD_FAILURE() << "the call did not fail with the expected error";
  throw std::logic_error("no failure");
}

}  // namespace tarvio::panel::test
