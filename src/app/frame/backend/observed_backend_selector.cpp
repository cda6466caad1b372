/*
 * Joins two notification styles: the constructor hands its arguments to the base selector, then
 * ties that base's Qt signal to the state layer's listeners.
 */
#include "frame/backend/observed_backend_selector.h"

#include <utility>

namespace tarvio::frame {

ObservedBackendSelector::ObservedBackendSelector(PlaybackActiveSource playbackActive,
                                                 data::DatabaseHelper& helper,
                                                 std::shared_ptr<panel::BackendProber> prober,
                                                 std::vector<panel::IptvBackendEndpoint> catalogue,
                                                 const support::Clock& clock)
    : BackendSelectorService(std::move(playbackActive), helper, std::move(prober),
                             std::move(catalogue), clock) {
  // This object is both sender and context, so the connection ends with it and the captured `this`
  // cannot dangle.
  QObject::connect(this, &BackendSelectorService::changed, this, [this] { notifyListeners(); });
}

}  // namespace tarvio::frame
