#pragma once

#include <memory>

#include "live/player_menu_context.h"
#include "playback/player_sheet_context.h"

namespace tarvio::vod {

// Where the movie player's controller opens its track sheets: the players' shared audio and
// subtitle sheets on the screen's sheet host. UI thread only.
class VodPlayerSheets : public playback::PlayerSheetContext {
 public:
  VodPlayerSheets(live::PlayerMenuContext context,
                  std::shared_ptr<playback::AppVideoController> player);

  void showAudioTracksSheet() override;
  void showSubtitleTracks(std::shared_ptr<playback::AppVideoController> player) override;

 private:
  live::PlayerMenuContext m_context;
  std::shared_ptr<playback::AppVideoController> m_player;
};

}  // namespace tarvio::vod
