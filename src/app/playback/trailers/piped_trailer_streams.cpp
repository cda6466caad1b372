/*
 * Asks Piped instances over HTTP for a video's streams and hands the audio and video lists of the
 * JSON answer to the stream picker. Instances are tried one after another, and the first pick ends
 * the search. An empty body, an unexpected JSON shape or an exception moves on to the next one.
 */
#include "playback/trailers/piped_trailer_streams.h"

#include <algorithm>
#include <utility>

#include <QLoggingCategory>
#include <QUrl>

#include "playback/trailers/trailer_address.h"
#include "playback/trailers/youtube_addresses.h"
#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/text/text_functions.h"

namespace tarvio::playback {
namespace {

Q_LOGGING_CATEGORY(lcPiped, "tarvio.playback.trailers.piped")

constexpr std::size_t kInstancesAsked = 2;

// Anything but an array gives an empty list, and elements that are not objects are skipped, so the
// picker receives objects only.
std::vector<support::json::Value> objectItems(const support::json::Value& list) {
  std::vector<support::json::Value> items;
  if (!list.isArray()) return items;
  for (auto item : list.elements()) {
    if (item.isObject()) items.push_back(item);
  }
  return items;
}

}  // namespace

std::shared_ptr<support::http::HttpClient> makePipedHttpClient(
    std::chrono::milliseconds connectTimeout, std::chrono::milliseconds receiveTimeout) {
  support::http::HttpClientOptions options;
  options.connectTimeout = connectTimeout;
  options.receiveTimeout = receiveTimeout;
  options.defaultHeaders.set("User-Agent", YoutubeAddresses::kBrowserUserAgent);
  options.defaultHeaders.set("Accept", "application/json");
  // Caps a response body at 4,194,304 bytes.
  options.maxBodyBytes = 4LL * 1024 * 1024;
  return std::make_shared<support::http::HttpClient>(std::move(options));
}

// The parameters are taken by value so that the coroutine's frame owns them while it is suspended
// in a request.
QCoro::Task<std::optional<TrailerStreamPick>> resolveYoutubeStreamViaPiped(
    PipedStreamRequest request, std::vector<std::string> instances,
    std::shared_ptr<support::http::HttpClient> http) {
  const std::string id = support::text::trimmed(request.videoId);
  if (!isYoutubeVideoId(id)) co_return std::nullopt;
  // The cut comes before blank entries are skipped, so a blank one uses up a place: of five
  // instances with the first blank, only the second is asked.
  instances.resize(std::min(instances.size(), kInstancesAsked));
  for (std::size_t i = 0; i < instances.size(); ++i) {
    // Trailing slashes are removed to avoid a double slash before "streams"; an entry of slashes
    // alone ends up empty and is skipped.
    std::string base = instances[i];
    while (base.ends_with('/')) base.pop_back();
    if (base.empty()) continue;
    const QUrl url(QString::fromStdString(base + "/streams/" + id));
    try {
      const auto response = co_await http->get(url);
      const std::string body = response.body.toStdString();
      if (body.empty()) continue;
      const auto doc = support::json::Document::parse(body);
      const auto root = doc.root();
      if (!root.isObject()) continue;
      auto pick = pickPipedTrailerStream(objectItems(root["audioStreams"]), request.bitrateCapBps,
                                         request.maxHeightPx, request.muxedOnly,
                                         objectItems(root["videoStreams"]));
      if (pick) co_return pick;
      qCInfo(lcPiped) << "instance" << i + 1 << "offered no playable stream";
    } catch (const std::exception& e) {
      qCInfo(lcPiped) << "instance" << i + 1 << "failed:" << e.what();
    }
  }
  co_return std::nullopt;
}

}  // namespace tarvio::playback
