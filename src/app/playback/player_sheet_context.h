#pragma once

#include <memory>

namespace tarvio::playback {

class AppVideoController;

// Where a player controller opens its sheets: the screen that shows the player installs one.
class PlayerSheetContext {
 public:
  virtual ~PlayerSheetContext() = default;
  // The modal audio track sheet (one default track row; choosing it closes the sheet).
  virtual void showAudioTracksSheet() = 0;
  // The subtitle track list of the player options menu for `player`.
  virtual void showSubtitleTracks(std::shared_ptr<AppVideoController> player) = 0;
};

}  // namespace tarvio::playback
