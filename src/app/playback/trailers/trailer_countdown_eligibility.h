#pragma once

namespace tarvio::playback {

class PlayableTrailerResolver;
struct PlayableTrailerRequest;

// Whether the home screen may count down to a hero trailer: its stream is cached, or a trailer
// text is a direct address or a YouTube id. A title known only by its TMDB id waits until its
// trailer is cached.
bool isTrailerCountdownEligible(const PlayableTrailerRequest& request,
                                const PlayableTrailerResolver* resolver);

}  // namespace tarvio::playback
