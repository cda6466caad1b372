#include "playback/mpv_options.h"

#include <algorithm>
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
      // libmpv's own scripts too: each is a thread every player starts and waits for at its end.
      {"load-stats-overlay", "no"},
      {"load-console", "no"},
      {"load-auto-profiles", "no"},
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
      // Hidden until a subtitle track is selected; then libmpv draws it in the player's look:
      // white, size 32, regular weight, centred on a black box of alpha 0xAA (mpv colours are
      // #AARRGGBB), 16 px from the sides and 24 px from the bottom.
      {"sub-visibility", "no"},
      {"secondary-sub-visibility", "no"},
      {"sub-font-size", "32"},
      {"sub-color", "#FFFFFFFF"},
      {"sub-back-color", "#AA000000"},
      {"sub-bold", "no"},
      {"sub-border-size", "0"},
      {"sub-shadow-offset", "0"},
      {"sub-align-x", "center"},
      {"sub-align-y", "bottom"},
      {"sub-justify", "center"},
      {"sub-margin-x", "16"},
      {"sub-margin-y", "24"},
      {"vid", "no"},
      {"hwdec", "no"},
  };
  const auto audio = audioOutputOptions();
  options.insert(options.end(), audio.begin(), audio.end());
  if (mode == PlayerMode::desktopLive) {
    const MpvOption live[] = {
        {"profile", "low-latency"},
        {"cache", "yes"},
        {"cache-secs", "3"},
        {"demuxer-readahead-secs", "2"},
        // A channel change closes the old stream at once: libmpv otherwise gives its demuxer
        // 100 ms to end on its own, and a live HLS demuxer waiting for its next playlist does not.
        {"demuxer-termination-timeout", "0"},
        // Replaces the whole list above; the whitelist stays.
        {"demuxer-lavf-o", "fflags=+nobuffer+fastseek," + whitelist},
    };
    options.insert(options.end(), std::begin(live), std::end(live));
  }
  const auto& extra = overrides();
  options.insert(options.end(), extra.begin(), extra.end());
  return options;
}

std::vector<MpvOption> audioOutputOptions() {
  return {{"ao", "pipewire,pulse,alsa"}, {"audio-fallback-to-null", "yes"}};
}

bool isOptionalMpvOption(const std::string& name) {
  static const char* const kOptional[] = {"subs-fallback", "load-stats-overlay", "load-console",
                                          "load-auto-profiles"};
  return std::any_of(std::begin(kOptional), std::end(kOptional),
                     [&](const char* optional) { return name == optional; });
}

void setMpvOptionOverrides(std::vector<MpvOption> options) { overrides() = std::move(options); }

const std::vector<MpvOption>& mpvOptionOverrides() { return overrides(); }

}  // namespace tarvio::playback
