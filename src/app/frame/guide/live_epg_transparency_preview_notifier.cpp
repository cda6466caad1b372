/*
 * Holds the transparency values while they are being edited. The optional state doubles as the
 * running flag: begin fills it, the setters replace one value and keep the other, and end empties
 * it.
 */
#include "frame/guide/live_epg_transparency_preview_notifier.h"

#include <algorithm>
#include <memory>

namespace tarvio::frame {

namespace {

int clampPercent(int percent) { return std::clamp(percent, 0, 100); }

}  // namespace

void LiveEpgTransparencyPreviewNotifier::begin(int barPercent, int detailsPercent) {
  setState(LiveEpgTransparencyPreview{clampPercent(barPercent), clampPercent(detailsPercent)});
}

void LiveEpgTransparencyPreviewNotifier::setBarPercent(int percent) {
  // A late change after end() must not start the preview again.
  if (!state()) return;
  setState(state()->copyWith(clampPercent(percent), std::nullopt));
}

void LiveEpgTransparencyPreviewNotifier::setDetailsPercent(int percent) {
  if (!state()) return;
  setState(state()->copyWith(std::nullopt, clampPercent(percent)));
}

void LiveEpgTransparencyPreviewNotifier::end() { setState(std::nullopt); }

const support::state::StateNotifierProvider<LiveEpgTransparencyPreviewNotifier>
    liveEpgTransparencyPreviewProvider("liveEpgTransparencyPreviewProvider", [](auto&) {
      return std::make_unique<LiveEpgTransparencyPreviewNotifier>();
    });

}  // namespace tarvio::frame
