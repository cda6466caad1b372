#pragma once

#include <optional>

#include "frame/guide/live_epg_transparency_preview.h"
#include "support/state/state_notifier.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::frame {

// The running transparency preview, none while no sheet edits it. Values are clamped to 0..100.
class LiveEpgTransparencyPreviewNotifier
    : public support::state::StateNotifier<std::optional<LiveEpgTransparencyPreview>> {
 public:
  LiveEpgTransparencyPreviewNotifier() : StateNotifier(std::nullopt) {}

  void begin(int barPercent, int detailsPercent);
  // Without a running preview these do nothing.
  void setBarPercent(int percent);
  void setDetailsPercent(int percent);
  void end();
};

extern const support::state::StateNotifierProvider<LiveEpgTransparencyPreviewNotifier>
    liveEpgTransparencyPreviewProvider;

}  // namespace tarvio::frame
