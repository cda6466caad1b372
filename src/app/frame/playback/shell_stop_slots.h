#pragma once

#include <functional>

#include <QCoro/QCoroTask>

#include "support/state/provider.h"

namespace tarvio::frame {

// How the shell silences the radio when another player claims the gate. The radio screens stand
// above the shell and fill this in; until they do, there is nothing of theirs to stop.
using StopAction = std::function<QCoro::Task<void>()>;
extern const support::state::Provider<StopAction> radioStopActionProvider;

}  // namespace tarvio::frame
