/*
 * Runs the category loads once, a fixed delay after sign-in. The session listener starts or stops
 * a single-shot timer, whose timeout reads the list of loads from the container and starts them
 * together.
 */
#include "frame/startup/content_counts_preload.h"

#include <QLoggingCategory>

#include "frame/startup/startup_providers.h"

namespace tarvio::frame {

namespace {

// The list is taken by value because run() does not await this call: it must live in the
// coroutine's frame. The container is only referenced and must outlive the loads.
QCoro::Task<void> runAll(std::vector<ContentCountsPreload::Load> loads,
                         support::state::ProviderContainer& container) {
  std::vector<QCoro::Task<void>> running;
  running.reserve(loads.size());
  for (auto& load : loads) running.push_back(load(container));  // all start at once
  for (auto& task : running) {
    // Caught for each task, so one failed load does not end the wait for the others.
    try {
      co_await std::move(task);
    } catch (...) {
      // The list providers publish their own errors.
    }
  }
}

}  // namespace

ContentCountsPreload::ContentCountsPreload(support::state::ProviderContainer& container,
                                           std::chrono::milliseconds delay)
    : m_container(container) {
  m_timer.setSingleShot(true);
  m_timer.setInterval(delay);
  QObject::connect(&m_timer, &QTimer::timeout, [this] { run(); });
}

void ContentCountsPreload::sessionChanged(bool wasSignedIn, bool isSignedIn) {
  if (!isSignedIn) {
    // Harmless when the timer is not running.
    m_timer.stop();
  } else if (!wasSignedIn) {
    m_timer.start();
  }
}

void ContentCountsPreload::run() {
  ++m_runs;
  runAll(m_container.read(contentCountsLoadsProvider), m_container);
}

}  // namespace tarvio::frame
