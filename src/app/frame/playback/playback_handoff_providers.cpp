/*
 * Keeps in the container what screens leave for the players: the session, a running preview and a
 * focus request. The session must be set before the live player takes the preview, because the two
 * are compared to decide whether the preview is kept or closed.
 */
#include "frame/playback/playback_handoff_providers.h"

#include <memory>
#include <utility>

#include <QCoro/QCoroTask>

namespace tarvio::frame {

namespace {

// Holds the player by value, so it lives until its dispose has finished even when the slot and the
// caller have let go.
QCoro::Task<void> disposeQuietly(std::shared_ptr<playback::AppVideoController> player) {
  try {
    co_await player->dispose();
  } catch (...) {
    // Nothing more to do for a player that failed to close.
  }
}

}  // namespace

const support::state::StateProvider<std::optional<PlaybackSession>> playbackSessionProvider(
    "playbackSessionProvider", std::optional<PlaybackSession>{});

// The session is replaced whole: a catch-up or title the caller leaves out also clears the earlier
// one.
void setPlaybackSession(support::state::ProviderContainer& c, PlaybackSession::Streams streams,
                        int index, std::optional<CatchupRequest> catchup,
                        std::optional<std::string> listTitle) {
  c.notifier(playbackSessionProvider)
      .set(PlaybackSession{std::move(streams), index, std::move(catchup), std::move(listTitle)});
}

const support::state::StateProvider<bool> liveReturnFocusChannelsProvider(
    "liveReturnFocusChannelsProvider", false);

void requestLiveReturnToChannels(support::state::ProviderContainer& c) {
  c.notifier(liveReturnFocusChannelsProvider).set(true);
}

const support::state::StateProvider<std::optional<LivePreviewHandoff>> livePreviewHandoffProvider(
    "livePreviewHandoffProvider", std::optional<LivePreviewHandoff>{});

const support::state::StateProvider<std::optional<VodPlaybackHandoff>> vodPlaybackHandoffProvider(
    "vodPlaybackHandoffProvider", std::optional<VodPlaybackHandoff>{});

bool adoptsPreviewHandoff(const PlaybackSession& session, const LivePreviewHandoff& handoff) {
  if (session.catchup) return false;
  // Guards the element access below and rejects an empty list; with 3 streams, indexes 0 to 2
  // pass.
  if (session.index < 0 || session.index >= static_cast<int>(session.streams.size())) return false;
  return session.streams[static_cast<std::size_t>(session.index)].streamId ==
         handoff.stream.streamId;
}

std::optional<LivePreviewHandoff> takeLivePreviewHandoff(support::state::ProviderContainer& c,
                                                         const PlaybackSession& session) {
  auto handoff = c.read(livePreviewHandoffProvider);
  // Emptied before the checks, so a refused preview cannot be taken again; the local copy keeps
  // its player alive meanwhile.
  c.notifier(livePreviewHandoffProvider).set(std::nullopt);
  if (!handoff) return std::nullopt;
  if (!adoptsPreviewHandoff(session, *handoff)) {
    disposeHandoffPlayer(handoff->controller);
    return std::nullopt;
  }
  return handoff;
}

void disposeHandoffPlayer(const std::shared_ptr<playback::AppVideoController>& player) {
  // The task is dropped on purpose: a QCoro task starts at once and runs on without its handle.
  if (player && !player->isDisposed()) disposeQuietly(player);
}

}  // namespace tarvio::frame
