/*
 * Takes both texts from PlayerInfoOverlay at construction and keeps them, so an open dialog does
 * not change.
 */
#include "live/player_decoder_info.h"

#include "live/player_info_overlay.h"

namespace tarvio::live {

PlayerDecoderInfo::PlayerDecoderInfo(const playback::PlayerStatsSnapshot& snapshot, QObject* parent)
    : QObject(parent),
      m_lines(PlayerInfoOverlay::lines(snapshot)),
      m_estimatedMark(PlayerInfoOverlay::estimatedMark(snapshot)) {}

}  // namespace tarvio::live
