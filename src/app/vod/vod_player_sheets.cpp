/*
 * Passes both track-sheet requests to the shared options menu, together with the menu context kept
 * since construction.
 */
#include "vod/vod_player_sheets.h"

#include <utility>

#include "live/player_options_menu.h"

namespace tarvio::vod {

VodPlayerSheets::VodPlayerSheets(live::PlayerMenuContext context,
                                 std::shared_ptr<playback::AppVideoController> player)
    : m_context(std::move(context)), m_player(std::move(player)) {}

void VodPlayerSheets::showAudioTracksSheet() {
  live::PlayerOptionsMenu::showAudioTracks(m_context, m_player);
}

// Acts on the player passed in; only the audio sheet uses m_player.
void VodPlayerSheets::showSubtitleTracks(std::shared_ptr<playback::AppVideoController> player) {
  live::PlayerOptionsMenu::showSubtitleTracks(m_context, player);
}

}  // namespace tarvio::vod
