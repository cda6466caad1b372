#pragma once

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::shot {

// Gives the signed-in account what the classic home's lower lanes show: three favourite panel
// channels, a favourite movie, and two zaps so that the last-channel card has a previous one.
void seedHomeLanes(support::state::ProviderContainer& container);

}  // namespace tarvio::shot
