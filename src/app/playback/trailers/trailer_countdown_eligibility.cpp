/*
 * Answers from the resolver's cache and the trailer texts alone, without starting a resolve; a
 * null resolver just skips the cache test.
 */
#include "playback/trailers/trailer_countdown_eligibility.h"

#include "playback/trailers/playable_trailer_resolver.h"
#include "playback/trailers/trailer_address.h"

namespace tarvio::playback {

bool isTrailerCountdownEligible(const PlayableTrailerRequest& request,
                                const PlayableTrailerResolver* resolver) {
  if (resolver && resolver->isCached(request.cacheKey)) return true;
  // Tested apart from the ids, because an .mp4 or .m3u8 address is refused by the id search.
  if (directTrailerStreamUrl(request.trailerText2) ||
      directTrailerStreamUrl(request.trailerText1)) {
    return true;
  }
  return resolveYoutubeVideoId(request.trailerText1, request.trailerText2).has_value();
}

}  // namespace tarvio::playback
