/*
 * Publishes three flags of the shell configuration as futures. Each builder is a coroutine that
 * returns its flag without waiting and watches nothing, so no other provider's change makes it run
 * again.
 */
#include "frame/home/cinema_shell_providers.h"

#include <QCoro/QCoroTask>

#include "data/config/cinema_shell_config.h"

namespace tarvio::frame {

using support::state::Ref;

const support::state::FutureProvider<bool> cosmicHomeEnabledProvider(
    "cosmicHomeEnabledProvider",
    [](Ref&) -> QCoro::Task<bool> { co_return data::cosmicHomeEnabled(); });

const support::state::FutureProvider<bool> cinemaBackdropEnabledProvider(
    "cinemaBackdropEnabledProvider",
    [](Ref&) -> QCoro::Task<bool> { co_return data::cinemaBackdropEnabled(); });

const support::state::FutureProvider<bool> cosmicShellBackdropEnabledProvider(
    "cosmicShellBackdropEnabledProvider",
    [](Ref&) -> QCoro::Task<bool> { co_return data::cosmicShellBackdropEnabled(); });

}  // namespace tarvio::frame
