#pragma once

// What the benchmarks over the frame's state and the loopback panel share: an install whose
// database every container opens anew, the bench account and its sign-in, the panel's requests.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "bench_basics.h"
#include "frame/common/service_providers.h"
#include "frame/session/auth_providers.h"
#include "support/coro/blocking_wait.h"
#include "support/secure_store/in_memory_secure_store.h"
#include "support/state/provider_container.h"
#include "test_panel.h"

namespace tarvio::bench {

// One database folder and keyring, opened anew by every container.
struct Install {
  QTemporaryDir dir;
  std::shared_ptr<support::secure_store::InMemorySecureStore> store =
      std::make_shared<support::secure_store::InMemorySecureStore>();
  std::vector<std::unique_ptr<support::state::ProviderContainer>> kept;  // ended together

  support::state::ProviderContainer& container() {
    auto database = std::make_shared<data::DatabaseHelper>(dir.path());
    auto keyring = store;
    std::vector<support::state::ProviderOverride> overrides{
        frame::databaseHelperProvider.overrideWithValue(database),
        frame::secureStoreProvider.overrideWithValue(keyring),
    };
    kept.push_back(std::make_unique<support::state::ProviderContainer>(std::move(overrides)));
    return *kept.back();
  }
};

inline constexpr const char* kBenchUser = "bench";
inline constexpr const char* kBenchPassword = "bench-pass";

// Adds the bench account to the panel and starts it; gives the account's credentials.
inline frame::LoginCredentials startWithBenchAccount(test_panel::TestPanel& panel) {
  panel.addAccount({.username = kBenchUser, .password = kBenchPassword});
  panel.start();
  return {panel.baseUrl(), kBenchUser, kBenchPassword, std::nullopt, {}};
}

// Signs in; says so when that fails.
inline bool signIn(support::state::ProviderContainer& c, const frame::LoginCredentials& login) {
  const bool in =
      support::blockingWait(c.notifier(frame::authProvider).loginFromResolvedCredentials(login));
  if (!in) std::printf("sign-in failed\n");
  return in;
}

// The player API requests by action since the panel's last clear.
inline std::map<std::string, int> actions(const test_panel::TestPanel& panel) {
  std::map<std::string, int> counts;
  for (const auto& r : panel.requests("/player_api.php")) {
    ++counts[r.queryValue("action").value_or("login")];
  }
  return counts;
}

inline void printActions(const char* what, const std::map<std::string, int>& counts) {
  std::printf("  requests (%s):", what);
  if (counts.empty()) std::printf(" none");
  for (const auto& [action, n] : counts) std::printf(" %s=%d", action.c_str(), n);
  std::printf("\n");
}

}  // namespace tarvio::bench
