#pragma once

#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

#include <QString>

#include "data/records/vod_stream.h"
#include "support/state/provider.h"

namespace tarvio::frame {

// Where the VOD player asks, before it starts, for the saved file of a movie or an episode
// ("series_episode") of the signed-in account. The downloads stand above the frame and fill it
// in; until they do, nothing is saved.
using OfflinePlayPathSlot = std::function<QCoro::Task<std::optional<QString>>(data::VodStream)>;
extern const support::state::Provider<OfflinePlayPathSlot> offlinePlayPathSlotProvider;

}  // namespace tarvio::frame
