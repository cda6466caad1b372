#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include <QDir>

#include "app/frame/frame_test_fixture.h"
#include "frame/session/auth_providers.h"
#include "offline/offline_download_providers.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::offline::test {

// The program's container over the loopback panel and a temporary database and documents
// folder; the queue's waits between passes are recorded, not slept. The worker is idle before
// the container ends.
class OfflineFrameFixture : public frame::test::FrameFixture {
 public:
  OfflineFrameFixture() {
    QDir().mkpath(documents());
    container = catalogueContainer(offlineOverrides());
  }
  // A new container with `extra` beside the offline stand-ins (before the sign-in).
  void remake(std::vector<support::state::ProviderOverride> extra) {
    end();
    auto all = offlineOverrides();
    for (auto& o : extra) all.push_back(std::move(o));
    container = catalogueContainer(std::move(all));
  }
  ~OfflineFrameFixture() { end(); }

  std::vector<support::state::ProviderOverride> offlineOverrides() {
    OfflineDownloadRuntime runtime;
    runtime.wait = [](std::chrono::milliseconds) -> QCoro::Task<void> { co_return; };
    return {offlineDocumentsFolderProvider.overrideWithValue(documents()),
            offlineDownloadRuntimeProvider.overrideWithValue(runtime),
            offlineConnectionProbeProvider.overrideWithValue(
                OfflineConnectionProbe([this] { return connection; }))};
  }
  QString documents() const { return dir.filePath(QStringLiteral("documents")); }
  void signIn() {
    ASSERT_TRUE(support::blockingWait(
        container->notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
    accountId = container->read(frame::authProvider).session->account.id;
  }
  void idle() { support::blockingWait(container->read(offlineDownloadServiceProvider)->idle()); }
  void end() {
    if (!container) return;
    idle();
    endAndSettle(container);
  }
  // A provider's value once it has settled.
  template <typename P>
  auto settled(const P& provider) {
    waitFor([&] {
      const auto v = container->read(provider);
      return !v.isLoading() && (v.hasValue() || v.hasError());
    });
    return container->read(provider);
  }

  OfflineConnection connection = OfflineConnection::wifi;
  std::unique_ptr<support::state::ProviderContainer> container;
  std::int64_t accountId = 0;
};

}  // namespace tarvio::offline::test
