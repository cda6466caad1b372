#pragma once

#include <functional>

#include <QCoro/QCoroTask>

#include "support/state/provider.h"

namespace tarvio::frame {

// How the shell silences the radio and a VOD prefetch when another player claims the gate. The
// radio and the movie screens stand above the shell and fill these in; until they do, there is
// nothing of theirs to stop.
using StopAction = std::function<QCoro::Task<void>()>;
extern const support::state::Provider<StopAction> radioStopActionProvider;
extern const support::state::Provider<StopAction> vodPrefetchStopActionProvider;

}  // namespace tarvio::frame
