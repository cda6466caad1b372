/*
 * Chooses which trailer stream to play from a list of offers. Piped JSON objects become candidates
 * in pipedCandidate, video offers are split into muxed and video-only lists, and each list is
 * narrowed by height, then by bitrate, before its best entry is taken. The two winners are
 * compared by height, and a taller video-only winner is paired with a separate audio track. The
 * caps are preferences: a filter that would leave nothing is skipped.
 */
#include "playback/trailers/trailer_stream_pick.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <QUrl>

#include "support/text/text_functions.h"

namespace tarvio::playback {
namespace {

using Candidates = std::vector<TrailerStreamCandidate>;

// Copies the entries that pass, in their original order. When none pass it returns the list
// unchanged, so an empty result means an empty input.
template <class Keep>
Candidates filterOrAll(const Candidates& list, Keep keep) {
  Candidates kept;
  std::copy_if(list.begin(), list.end(), std::back_inserter(kept), keep);
  return kept.empty() ? list : kept;
}

Candidates fitBitrate(const Candidates& list, std::int64_t cap) {
  return filterOrAll(list, [cap](const auto& c) { return c.bitrateBps <= cap; });
}

bool withAudio(const TrailerStreamCandidate& c) { return c.hasAudio && !c.audioOnly; }

std::optional<TrailerStreamCandidate> bestQuality(Candidates list) {
  if (list.empty()) return std::nullopt;
  // The sort is stable, so of two streams equal in height and bitrate the one listed first wins.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    if (a.heightPx != b.heightPx) return a.heightPx > b.heightPx;
    return a.bitrateBps > b.bitrateBps;
  });
  return list.front();
}

// Reads a whole number, or cuts a real towards zero (2500.9 becomes 2500). The 9.0e18 bound keeps
// the cast inside int64, whose maximum is about 9.22e18; casting a larger double would be
// undefined.
std::optional<std::int64_t> numberCut(const support::json::Value& value) {
  if (auto whole = value.int64()) return *whole;
  if (auto real = value.real(); real && std::isfinite(*real) && std::abs(*real) < 9.0e18) {
    return static_cast<std::int64_t>(*real);
  }
  return std::nullopt;
}

std::optional<int> qualityHeight(const support::json::Value& quality) {
  const auto text = quality.string();
  if (!text) return std::nullopt;
  std::string digits;
  // Without a 'p', find gives npos and substr takes the whole text, so "720" reads as 720. Other
  // characters are skipped: "hd1080p60" gives 1080.
  for (char c : text->substr(0, text->find('p'))) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  int height = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), height);
  // from_chars reports a number too large for int, which then counts as no quality, and the caller
  // falls back to "height".
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return height;
}

// The bitrate assumed for a stream that names none, so the cap has a number to compare. A height
// of 720 lands in the second band and counts as 5'000'000, which still fits a cap of exactly that
// size.
std::int64_t bitrateForHeight(int height) {
  if (height < 720) return 2'500'000;
  if (height < 1080) return 5'000'000;
  if (height < 1440) return 10'000'000;
  if (height < 2160) return 16'000'000;
  return 28'000'000;
}

Candidates pipedCandidates(const std::vector<support::json::Value>& maps, bool audioOnly) {
  Candidates out;
  for (const auto& map : maps) {
    if (auto candidate = pipedCandidate(map, audioOnly)) out.push_back(std::move(*candidate));
  }
  return out;
}

}  // namespace

bool isHttpAddress(const std::string& text) {
  // Strict parsing refuses malformed text instead of repairing it.
  const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

std::optional<TrailerStreamCandidate> pickTrailerStreamCandidate(const Candidates& candidates,
                                                                 std::int64_t bitrateCapBps,
                                                                 int maxHeightPx,
                                                                 bool preferAudio) {
  // Height is applied first, so the bitrate filter sees only what that left. With caps of 1080 and
  // 5'000'000, offers of 720 at 4'000'000, 1080 at 8'000'000 and 2160 at 3'000'000 lose the 2160
  // one, then the 1080 one, and 720 is picked.
  const Candidates fitting = fitBitrate(
      filterOrAll(candidates, [maxHeightPx](const auto& c) { return c.heightPx <= maxHeightPx; }),
      bitrateCapBps);
  Candidates sounding;
  Candidates silent;
  for (const auto& c : fitting) (withAudio(c) ? sounding : silent).push_back(c);
  const auto bestSounding = bestQuality(std::move(sounding));
  const auto bestSilent = bestQuality(std::move(silent));
  if (!preferAudio) return bestSilent ? bestSilent : bestSounding;
  // Equal heights go to the stream with sound: silent 720 loses to sounding 720, silent 1080 beats
  // it.
  if (!bestSounding || (bestSilent && bestSilent->heightPx > bestSounding->heightPx)) {
    return bestSilent;
  }
  return bestSounding;
}

std::optional<TrailerStreamCandidate> bestAudioTrack(const Candidates& audio,
                                                     std::int64_t bitrateCapBps) {
  if (audio.empty()) return std::nullopt;
  Candidates fitting = fitBitrate(audio, bitrateCapBps);
  std::stable_sort(fitting.begin(), fitting.end(),
                   [](const auto& a, const auto& b) { return a.bitrateBps > b.bitrateBps; });
  return fitting.front();
}

std::optional<TrailerStreamPick> pickTrailerStream(const Candidates& audio,
                                                   std::int64_t bitrateCapBps, int maxHeightPx,
                                                   const Candidates& video, bool muxedOnly) {
  if (video.empty() && audio.empty()) return std::nullopt;
  Candidates muxed;
  Candidates videoOnly;
  for (const auto& c : video) {
    if (c.audioOnly) continue;
    (c.hasAudio ? muxed : videoOnly).push_back(c);
  }
  const auto bestMuxed = muxed.empty()
                             ? std::nullopt
                             : pickTrailerStreamCandidate(muxed, bitrateCapBps, maxHeightPx, true);
  const auto bestVideoOnly =
      videoOnly.empty() ? std::nullopt
                        : pickTrailerStreamCandidate(videoOnly, bitrateCapBps, maxHeightPx, false);
  if (!bestMuxed && !bestVideoOnly) return std::nullopt;
  // With muxedOnly but no muxed stream the code goes on to the video-only winner.
  if (muxedOnly && bestMuxed)
    return TrailerStreamPick{bestMuxed->url, std::nullopt, bestMuxed->heightPx};
  // The taller video-only stream is taken only if an audio track exists; otherwise the shorter
  // muxed one keeps the sound. Muxed 720, video-only 1080 and one audio stream give the 1080
  // address plus the audio address.
  if (bestMuxed && bestVideoOnly && bestMuxed->heightPx < bestVideoOnly->heightPx) {
    if (const auto track = bestAudioTrack(audio, bitrateCapBps)) {
      return TrailerStreamPick{bestVideoOnly->url, track->url, bestVideoOnly->heightPx};
    }
    return TrailerStreamPick{bestMuxed->url, std::nullopt, bestMuxed->heightPx};
  }
  const auto& chosen = bestMuxed ? *bestMuxed : *bestVideoOnly;
  return TrailerStreamPick{chosen.url, std::nullopt, chosen.heightPx};
}

std::optional<TrailerStreamCandidate> pipedCandidate(const support::json::Value& map,
                                                     bool audioOnly) {
  const auto urlText = map["url"].string();
  if (!urlText) return std::nullopt;
  std::string url = support::text::trimmed(*urlText);
  if (url.empty() || !isHttpAddress(url)) return std::nullopt;

  int height = audioOnly ? 0 : 720;
  if (auto fromQuality = qualityHeight(map["quality"])) {
    height = *fromQuality;
  } else if (auto fromHeight = numberCut(map["height"])) {
    // Clamped before narrowing, since a height outside the range of int would change its value in
    // the cast.
    height = static_cast<int>(std::clamp<std::int64_t>(*fromHeight, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
  }
  const std::int64_t bitrate = numberCut(map["bitrate"]).value_or(bitrateForHeight(height));
  // Only an explicit true makes a video stream silent; an empty answer counts as having sound.
  const bool hasAudio = audioOnly || map["videoOnly"].boolean() != std::optional(true);
  return TrailerStreamCandidate{std::move(url), height, bitrate, hasAudio, audioOnly};
}

std::optional<TrailerStreamPick> pickPipedTrailerStream(
    const std::vector<support::json::Value>& audioMaps, std::int64_t bitrateCapBps, int maxHeightPx,
    bool muxedOnly, const std::vector<support::json::Value>& videoMaps) {
  return pickTrailerStream(pipedCandidates(audioMaps, true), bitrateCapBps, maxHeightPx,
                           pipedCandidates(videoMaps, false), muxedOnly);
}

}  // namespace tarvio::playback
