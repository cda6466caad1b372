#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvio::playback {

// A YouTube video id read from a trailer text: a bare id, a watch, embed or short-link address on
// one of YouTube's own hosts. Every id matches ^[A-Za-z0-9_-]{8,64}$; stream addresses of a panel
// are never ids.
std::optional<std::string> extractYoutubeVideoId(std::optional<std::string_view> text);

// The id of the second trailer text, else of the first.
std::optional<std::string> resolveYoutubeVideoId(std::optional<std::string_view> trailerText1,
                                                 std::optional<std::string_view> trailerText2);

struct TrailerUrlSources {
  std::optional<std::string_view> apiTrailer{};
  std::string_view movieName{};
  std::optional<std::string_view> tmdbId{};  // does not change the result
};

// The https address to open in YouTube: the watch address of the first id found (`trailer`, then
// `apiTrailer`), else the search address for "<movieName> trailer", else none. The address is
// always built here, never taken from the trailer text.
std::optional<std::string> resolveTrailerUrl(std::optional<std::string_view> trailer,
                                             const TrailerUrlSources& sources);

// The trimmed text when it is an http(s) address naming an HLS, MP4 or WebM file: played as it is.
std::optional<std::string> directTrailerStreamUrl(std::optional<std::string_view> text);

// Whether a text is a well-formed YouTube video id (8 to 64 of A-Z, a-z, 0-9, "_", "-").
bool isYoutubeVideoId(std::string_view text);

}  // namespace tarvio::playback
