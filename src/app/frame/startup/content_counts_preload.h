#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include <QCoro/QCoroTask>

#include <QTimer>

#include "support/state/provider_container.h"

namespace tarvio::frame {

// Reloads the category lists a while after each sign-in, so their counts are fresh. A sign-out
// before the delay ends cancels it; a refresh that keeps the user signed in starts nothing.
class ContentCountsPreload {
 public:
  using Load = std::function<QCoro::Task<void>(support::state::ProviderContainer&)>;
  static constexpr std::chrono::milliseconds kDelay{6000};

  ContentCountsPreload(support::state::ProviderContainer& container,
                       std::chrono::milliseconds delay);
  ContentCountsPreload(const ContentCountsPreload&) = delete;
  ContentCountsPreload& operator=(const ContentCountsPreload&) = delete;

  // From the session's listener: whether the user is signed in now, and was before.
  void sessionChanged(bool wasSignedIn, bool isSignedIn);
  int runs() const { return m_runs; }

 private:
  void run();

  support::state::ProviderContainer& m_container;
  QTimer m_timer;
  int m_runs = 0;
};

}  // namespace tarvio::frame
