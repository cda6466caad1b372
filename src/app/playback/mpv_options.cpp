#include "playback/mpv_options.h"

#include <iterator>
#include <utility>

namespace tarvio::playback {

namespace {

constexpr const char* kProductTitle = "Tarvio Pro";
constexpr const char* kDemuxerBytes = "33554432";  // 32 MiB

std::vector<MpvOption>& overrides() {
  static std::vector<MpvOption> options;
  return options;
}

}  // namespace

std::string protocolWhitelist(PlayerMode mode) {
  return mode == PlayerMode::localFile ? "file" : "http,https,tls,tcp,crypto";
}

std::vector<MpvOption> mpvOptionsFor(PlayerMode mode) {
  const std::string whitelist = "protocol_whitelist=[" + protocolWhitelist(mode) + "]";
  std::vector<MpvOption> options{
      // Nothing outside the program chooses what runs: no config files, scripts, youtube-dl
      // hook or unsafe playlist entries.
      {"config", "no"},
      {"load-scripts", "no"},
      {"ytdl", "no"},
      {"load-unsafe-playlists", "no"},
      {"input-default-bindings", "no"},
      {"input-vo-keyboard", "no"},
      {"idle", "yes"},
      {"pause", "yes"},
      {"keep-open", "yes"},
      {"audio-display", "no"},
      {"network-timeout", "5"},
      {"scale", "bilinear"},
      {"dscale", "bilinear"},
      {"dither", "no"},
      {"cache", "yes"},
      {"cache-on-disk", "yes"},
      {"hr-seek", "yes"},
      {"hr-seek-framedrop", "no"},
      {"correct-downscaling", "no"},
      {"linear-downscaling", "no"},
      {"sigmoid-upscaling", "no"},
      {"hdr-compute-peak", "no"},
      {"subs-fallback", "yes"},
      {"subs-with-matching-audio", "yes"},
      {"osc", "no"},
      {"osd-level", "0"},
      {"title", kProductTitle},
      {"demuxer-max-bytes", kDemuxerBytes},
      {"demuxer-max-back-bytes", kDemuxerBytes},
      {"vo", "null"},
      // FFmpeg's own check of segment file extensions stays on (no allowed_extensions=ALL).
      {"demuxer-lavf-o", "seg_max_retry=5,strict=experimental," + whitelist},
      {"stream-lavf-o", whitelist},
      {"sub-ass", "no"},
      {"sub-visibility", "no"},
      {"secondary-sub-visibility", "no"},
      {"vid", "no"},
      {"hwdec", "no"},
  };
  if (mode == PlayerMode::desktopLive) {
    const MpvOption live[] = {
        {"profile", "low-latency"},
        {"cache", "yes"},
        {"cache-secs", "3"},
        {"demuxer-readahead-secs", "2"},
        // Replaces the whole list above; the whitelist stays.
        {"demuxer-lavf-o", "fflags=+nobuffer+fastseek," + whitelist},
    };
    options.insert(options.end(), std::begin(live), std::end(live));
  }
  const auto& extra = overrides();
  options.insert(options.end(), extra.begin(), extra.end());
  return options;
}

void setMpvOptionOverrides(std::vector<MpvOption> options) { overrides() = std::move(options); }

}  // namespace tarvio::playback
