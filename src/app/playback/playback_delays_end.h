#pragma once

namespace tarvio::playback {

// At the program's exit, once every player is stopped: each wait of timerDelay() under way ends
// on the next turn of the event loop, and later ones wait one turn only, so the steps that were
// waiting on a player (a preview's start, its sound checks seconds apart) see it gone and end
// before the event loop does, instead of staying suspended. UI thread only.
void endTimerDelays();

}  // namespace tarvio::playback
