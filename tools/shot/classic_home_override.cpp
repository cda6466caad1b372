/*
 * Replaces the provider's asynchronous answer with a coroutine that finishes at once with false,
 * whatever the real one would decide.
 */
#include "classic_home_override.h"

#include <QCoro/QCoroTask>

#include "frame/home/cinema_shell_providers.h"

namespace tarvio::shot {

support::state::ProviderOverride classicHomeOverride() {
  return frame::cosmicHomeEnabledProvider.overrideWith(
      [](support::state::Ref&) -> QCoro::Task<bool> { co_return false; });
}

}  // namespace tarvio::shot
