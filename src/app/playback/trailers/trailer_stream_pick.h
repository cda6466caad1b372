#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/json/value.h"

namespace tarvio::playback {

// One stream a manifest or a Piped answer offers. Muxed: audio, not audio-only; video-only: no
// audio; audio: audio and audio-only (height 0).
struct TrailerStreamCandidate {
  std::string url;
  int heightPx = 0;
  std::int64_t bitrateBps = 0;
  bool hasAudio = false;
  bool audioOnly = false;

  bool operator==(const TrailerStreamCandidate&) const = default;
};

struct TrailerStreamPick {
  std::string videoUrl;
  std::optional<std::string> audioUrl;
  int heightPx = 0;

  bool operator==(const TrailerStreamPick&) const = default;
};

// The tallest stream within the height cap, then the highest bitrate within the bitrate cap; a
// cap no stream of the list fits is dropped. With `preferAudio` a stream with sound wins unless
// the best silent one is taller.
std::optional<TrailerStreamCandidate> pickTrailerStreamCandidate(
    const std::vector<TrailerStreamCandidate>& candidates, std::int64_t bitrateCapBps,
    int maxHeightPx, bool preferAudio);

// The highest bitrate audio stream within the cap (all of them when none fits).
std::optional<TrailerStreamCandidate> bestAudioTrack(
    const std::vector<TrailerStreamCandidate>& audio, std::int64_t bitrateCapBps);

// The stream to play: the best muxed stream, or a taller video-only stream with the best audio
// stream beside it. `muxedOnly` keeps to muxed streams where there are any.
std::optional<TrailerStreamPick> pickTrailerStream(const std::vector<TrailerStreamCandidate>& audio,
                                                   std::int64_t bitrateCapBps, int maxHeightPx,
                                                   const std::vector<TrailerStreamCandidate>& video,
                                                   bool muxedOnly);

// One stream object of a Piped answer; none without an http(s) "url". The height is the digits
// of "quality" before its first "p" ("720p60" is 720), else "height", else 0 for audio and 720
// for video; a missing bitrate follows the height.
std::optional<TrailerStreamCandidate> pipedCandidate(const support::json::Value& map,
                                                     bool audioOnly = false);

std::optional<TrailerStreamPick> pickPipedTrailerStream(
    const std::vector<support::json::Value>& audioMaps, std::int64_t bitrateCapBps, int maxHeightPx,
    bool muxedOnly, const std::vector<support::json::Value>& videoMaps);

// Whether a text is an absolute http or https address with a host.
bool isHttpAddress(const std::string& text);

}  // namespace tarvio::playback
