/*
 * Gives the slot a default that answers "no saved file" for each title, so it can be asked before
 * being filled.
 */
#include "frame/playback/offline_play_path_slot.h"

namespace tarvio::frame {

const support::state::Provider<OfflinePlayPathSlot> offlinePlayPathSlotProvider(
    "offlinePlayPathSlotProvider", [](support::state::Ref&) {
      return OfflinePlayPathSlot(
          [](data::VodStream) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
    });

}  // namespace tarvio::frame
