#pragma once

// Bare libmpv beside the program's players: the same options, loadfile, unpause, the first
// video parameters; and the figures the benchmarks print.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <mpv/client.h>

#include <QElapsedTimer>

#include "bench_basics.h"
#include "playback/mpv_options.h"

namespace tarvio::bench {

using namespace std::chrono_literals;

inline constexpr auto kFirstFrameTimeout = 20s;
inline constexpr const char* kUserAgent = "TarvioBench/1.0";

struct Figures {
  std::vector<double> ms;
  int missed = 0;
};

// Plain libmpv: the same options (video on from the start), loadfile, unpause, wait for the
// first video parameters.
// With `previous`, a zap: that handle is ended first (inside the timing) and the new one is kept
// there instead of being ended.
inline double bareStart(const std::string& url, int& missed, mpv_handle** previous = nullptr) {
  QElapsedTimer timer;
  timer.start();
  if (previous && *previous) mpv_terminate_destroy(std::exchange(*previous, nullptr));
  mpv_handle* mpv = mpv_create();
  for (const auto& option : playback::mpvOptionsFor(playback::PlayerMode::desktopLive)) {
    const std::string value = option.name == "vid" ? "auto" : option.value;
    mpv_set_option_string(mpv, option.name.c_str(), value.c_str());
  }
  mpv_set_option_string(mpv, "user-agent", kUserAgent);
  mpv_initialize(mpv);
  mpv_observe_property(mpv, 1, "video-params", MPV_FORMAT_NODE);
  const char* load[] = {"loadfile", url.c_str(), "replace", nullptr};
  mpv_command(mpv, load);
  int unpause = 0;
  mpv_set_property(mpv, "pause", MPV_FORMAT_FLAG, &unpause);
  bool shown = false;
  while (!shown && timer.elapsed() < std::chrono::milliseconds(kFirstFrameTimeout).count()) {
    const mpv_event* event = mpv_wait_event(mpv, 0.5);
    if (event->event_id != MPV_EVENT_PROPERTY_CHANGE) continue;
    const auto* property = static_cast<const mpv_event_property*>(event->data);
    if (property->format != MPV_FORMAT_NODE) continue;
    const auto* node = static_cast<const mpv_node*>(property->data);
    if (node->format != MPV_FORMAT_NODE_MAP) continue;
    for (int i = 0; i < node->u.list->num; ++i) {
      if (std::string(node->u.list->keys[i]) == "dw" && node->u.list->values[i].u.int64 > 0) {
        shown = true;
      }
    }
  }
  const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  if (!shown) ++missed;
  if (previous) {
    *previous = mpv;
  } else {
    mpv_terminate_destroy(mpv);
  }
  return ms;
}

// Bare zapping through `urls`: the first opens untimed, each next one ends the previous handle
// and is timed to its first video parameters. With `dwellMs`, the channel before zap i plays
// dwellMs(i) ms before it (untimed), as a viewer stays on a channel.
inline Figures bareZapsThrough(const std::vector<std::string>& urls,
                               int (*dwellMs)(std::size_t zap) = nullptr) {
  Figures figures;
  int missed = 0;
  mpv_handle* playing = nullptr;
  bareStart(urls.front(), missed, &playing);
  missed = 0;
  for (std::size_t i = 1; i < urls.size(); ++i) {
    if (dwellMs) std::this_thread::sleep_for(std::chrono::milliseconds(dwellMs(i)));
    figures.ms.push_back(bareStart(urls[i], missed, &playing));
  }
  if (playing) mpv_terminate_destroy(playing);
  figures.missed = missed;
  return figures;
}

inline void report(const char* stream, const Figures& controller, const Figures& bare,
                   double target = 100) {
  const double controllerMedian = percentile(controller.ms, 0.5);
  const double bareMedian = percentile(bare.ms, 0.5);
  std::printf("%-18s controller median %7.1f ms  p90 %7.1f  min %7.1f  max %7.1f  missed %d\n",
              stream, controllerMedian, percentile(controller.ms, 0.9),
              percentile(controller.ms, 0), percentile(controller.ms, 1), controller.missed);
  std::printf("%-18s bare libmpv median %7.1f ms  p90 %7.1f  min %7.1f  max %7.1f  missed %d\n", "",
              bareMedian, percentile(bare.ms, 0.9), percentile(bare.ms, 0), percentile(bare.ms, 1),
              bare.missed);
  std::printf("%-18s difference %+.1f ms (target: at most +%.0f ms) %s\n\n", "",
              controllerMedian - bareMedian, target,
              controllerMedian - bareMedian <= target ? "ok" : "OVER");
}

}  // namespace tarvio::bench
