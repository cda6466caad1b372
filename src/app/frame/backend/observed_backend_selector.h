#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "panel/backend/backend_selector_service.h"
#include "support/state/change_notifier.h"

namespace tarvio::frame {

// The container's one backend selector, listenable: every `changed` of the selector notifies the
// providers that watch it. It also numbers the runs that configure it: a run overtaken by a newer
// one, or by a sign-out, stops at its next step. UI thread only.
class ObservedBackendSelector : public panel::BackendSelectorService,
                                public support::state::ChangeNotifier {
 public:
  ObservedBackendSelector(PlaybackActiveSource playbackActive, data::DatabaseHelper& helper,
                          std::shared_ptr<panel::BackendProber> prober,
                          std::vector<panel::IptvBackendEndpoint> catalogue,
                          const support::Clock& clock);

  // A new configuring run; every earlier one is no longer current.
  std::uint64_t beginSync() { return ++m_sync; }
  // No run that began so far may configure the selector any more.
  void dropSyncs() { ++m_sync; }
  bool isCurrentSync(std::uint64_t run) const { return run == m_sync; }

 private:
  std::uint64_t m_sync = 0;
};

}  // namespace tarvio::frame
