#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "playback/trailers/trailer_stream_pick.h"
#include "support/http/http_client.h"

namespace tarvio::playback {

// The HTTP client Piped is asked with: a phone browser's user agent, JSON accepted.
std::shared_ptr<support::http::HttpClient> makePipedHttpClient(
    std::chrono::milliseconds connectTimeout = std::chrono::seconds(5),
    std::chrono::milliseconds receiveTimeout = std::chrono::seconds(10));

struct PipedStreamRequest {
  std::string videoId;
  std::int64_t bitrateCapBps = 0;
  int maxHeightPx = 1080;
  bool muxedOnly = false;
};

// Asks the first two instances in order for "<instance>/streams/<id>" and picks from the first
// answer that gives a stream. A malformed id asks nobody. Never fails: errors move on to the
// next instance.
QCoro::Task<std::optional<TrailerStreamPick>> resolveYoutubeStreamViaPiped(
    PipedStreamRequest request, std::vector<std::string> instances,
    std::shared_ptr<support::http::HttpClient> http);

}  // namespace tarvio::playback
