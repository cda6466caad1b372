/*
 * Builds a movie record from a saved watching position; the position, length and progress are not
 * carried over.
 */
#include "data/records/continue_watching_entry.h"

namespace tarvio::data {

VodStream ContinueWatchingEntry::toVodStream() const {
  return VodStream{
      .name = title,
      .streamType = "movie",
      .streamId = contentId,
      .streamIcon = posterUrl,
      .containerExtension = containerExtension,
      .categoryName = "Continue",
  };
}

}  // namespace tarvio::data
