#pragma once

#include <memory>

#include "catalogue/vod_repository.h"
#include "support/state/provider.h"

namespace tarvio::frame {

// The signed-in account's movie catalogue; none without a session. A new session, base address
// or sort switch builds a new one.
extern const support::state::Provider<std::shared_ptr<catalogue::VodRepository>>
    vodRepositoryProvider;

}  // namespace tarvio::frame
