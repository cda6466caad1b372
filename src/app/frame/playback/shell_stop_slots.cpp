/*
 * Supplies a default stop action that finishes at once, so callers can await it when nothing
 * overrides it.
 */
#include "frame/playback/shell_stop_slots.h"

namespace tarvio::frame {
namespace {

QCoro::Task<void> nothingToStop() { co_return; }

}  // namespace

const support::state::Provider<StopAction> radioStopActionProvider(
    "radioStopActionProvider", [](support::state::Ref&) { return StopAction(nothingToStop); });

}  // namespace tarvio::frame
