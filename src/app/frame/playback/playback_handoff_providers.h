#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/live_stream.h"
#include "frame/playback/catchup_request.h"
#include "frame/playback/live_preview_handoff.h"
#include "frame/playback/playback_session.h"
#include "frame/playback/vod_playback_handoff.h"
#include "support/state/provider_container.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::frame {

// The list screens store the session here right before they push the live player.
extern const support::state::StateProvider<std::optional<PlaybackSession>> playbackSessionProvider;
void setPlaybackSession(support::state::ProviderContainer& c, PlaybackSession::Streams streams,
                        int index, std::optional<CatchupRequest> catchup = std::nullopt,
                        std::optional<std::string> listTitle = std::nullopt);

// Asks the live TV screen to focus its channel list once the player has closed.
extern const support::state::StateProvider<bool> liveReturnFocusChannelsProvider;
void requestLiveReturnToChannels(support::state::ProviderContainer& c);

extern const support::state::StateProvider<std::optional<LivePreviewHandoff>>
    livePreviewHandoffProvider;
extern const support::state::StateProvider<std::optional<VodPlaybackHandoff>>
    vodPlaybackHandoffProvider;

// Whether the live player may adopt a handed-over preview for this session: the handed channel
// is the one at the session's index, and the session replays nothing.
bool adoptsPreviewHandoff(const PlaybackSession& session, const LivePreviewHandoff& handoff);
// What the live player does first: empties the hand-over slot and gives back the hand-over when
// it may be adopted; one that may not is disposed (else it would play on, with sound).
std::optional<LivePreviewHandoff> takeLivePreviewHandoff(support::state::ProviderContainer& c,
                                                         const PlaybackSession& session);
// Disposes a handed-over player unless it is gone already; nobody waits for it.
void disposeHandoffPlayer(const std::shared_ptr<playback::AppVideoController>& player);

}  // namespace tarvio::frame
