/*
 * Gathers guide, quality, archive and route data for the watched channel and turns them into what
 * the player's bar displays. Provider changes, a new channel, a different video size or codec text
 * and the clock tick all end in rebuild(), which replaces the inputs, details and chips together
 * and then emits changed. The text getters at the end compute from those inputs when they are
 * read. The clock tick runs only while the bar is shown.
 */
#include "live/player_epg_bar.h"

#include <utility>

#include "catalogue/live_channel_group_service.h"
#include "frame/backend/iptv_backend_providers.h"
#include "frame/guide/epg_providers.h"
#include "frame/guide/live_epg_transparency_preview_notifier.h"
#include "frame/playback/controller_services_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "panel/backend/route_selector_ui.h"
#include "support/state/provider_container.h"
#include "ui/images/tv_picture_address.h"

namespace tarvio::live {

namespace {

// Lets a missing text reach the view as an empty string.
QString orEmpty(const std::optional<QString>& text) { return text.value_or(QString()); }

}  // namespace

PlayerEpgBar::PlayerEpgBar(support::state::ProviderContainer* container,
                           const support::Clock& wallClock, OneShotTimers timers, QObject* parent)
    : QObject(parent),
      m_container(container),
      m_wallClock(wallClock),
      m_timers(std::move(timers)),
      m_clockTime(QDateTime::fromMSecsSinceEpoch(wallClock.nowMs())) {
  // Without a container the bar stays empty until setContainer() is called.
  if (m_container) setContainer(*m_container);
}

void PlayerEpgBar::setContainer(support::state::ProviderContainer& container) {
  m_container = &container;
  // Dropped first, so that after a second call the former container no longer triggers rebuilds.
  m_subscriptions.clear();
  // The delivered values are ignored: rebuild() reads everything afresh, so one callback serves
  // all five providers.
  auto again = [this](const auto&, const auto&) { rebuild(); };
  m_subscriptions.push_back(m_container->listen(frame::channelEpgProvider, again));
  m_subscriptions.push_back(m_container->listen(frame::appPreferencesProvider, again));
  m_subscriptions.push_back(m_container->listen(frame::liveEpgTransparencyPreviewProvider, again));
  m_subscriptions.push_back(m_container->listen(frame::routeIndicatorProvider, again));
  m_subscriptions.push_back(m_container->listen(frame::backendSelectorServiceProvider, again));
  rebuild();
}

PlayerEpgBar::~PlayerEpgBar() = default;

void PlayerEpgBar::setChannel(std::optional<data::LiveStream> channel,
                              std::optional<data::LiveStream> playing) {
  m_channel = std::move(channel);
  // With no separate playing stream the channel itself counts as playing. This must follow the
  // assignment above, and it guarantees that m_playing is set whenever m_channel is, which
  // rebuild() relies on when it dereferences both.
  m_playing = playing ? std::move(playing) : m_channel;
  rebuild();
}

void PlayerEpgBar::setVideoSize(std::optional<QSizeF> size) {
  // An unchanged size ends here, so repeated reports from the player cost no rebuild.
  if (size == m_videoSize) return;
  m_videoSize = size;
  rebuild();
}

void PlayerEpgBar::setAudioCodecText(std::optional<QString> text) {
  if (text == m_audioCodecText) return;
  m_audioCodecText = std::move(text);
  rebuild();
}

void PlayerEpgBar::setWindow(double width, double height) {
  m_width = width;
  m_height = height;
  emit changed();
}

void PlayerEpgBar::setShown(bool shown) {
  if (shown == m_shown) return;
  m_shown = shown;
  // Hiding drops the pending tick, and the clock stands still until the bar is shown again.
  if (!m_shown) {
    m_tick.reset();
    return;
  }
  // The time may be stale after a hidden spell, so it is read again at once instead of waiting for
  // the first tick.
  m_clockTime = QDateTime::fromMSecsSinceEpoch(m_wallClock.nowMs());
  armTick();
  rebuild();
}

// Each timer fires once, so the callback arms the next one; the chain ends when the bar is hidden.
void PlayerEpgBar::armTick() {
  m_tick = m_timers(kClockTick, [this] {
    if (!m_shown) return;
    m_clockTime = QDateTime::fromMSecsSinceEpoch(m_wallClock.nowMs());
    armTick();
    rebuild();
  });
}

// While a preview exists its value wins over the stored preference, so a setting can be seen on
// the bar before it is saved.
std::int64_t PlayerEpgBar::barTransparencyPercent(support::state::ProviderContainer& c) {
  if (const auto& preview = c.read(frame::liveEpgTransparencyPreviewProvider)) {
    return preview->barPercent;
  }
  return c.read(frame::appPreferencesProvider).preferences.liveEpgBarTransparencyPercent;
}

std::int64_t PlayerEpgBar::detailsTransparencyPercent(support::state::ProviderContainer& c) {
  if (const auto& preview = c.read(frame::liveEpgTransparencyPreviewProvider)) {
    return preview->detailsPercent;
  }
  return c.read(frame::appPreferencesProvider).preferences.liveEpgDetailsTransparencyPercent;
}

// Two streams are involved: programmes, quality tiers, archive flag and logo follow the watched
// channel, while the active tier and the channel id follow the stream that is really playing.
PlayerFullscreenEpgBar::Inputs PlayerEpgBar::gather(support::state::ProviderContainer& c,
                                                    const data::LiveStream& channel,
                                                    const data::LiveStream& playing,
                                                    std::optional<QSizeF> videoSize,
                                                    std::optional<QString> audioCodecText) {
  PlayerFullscreenEpgBar::Inputs in;
  // 1
  in.nowProgram = c.read(frame::channelNowEpgProvider(channel.streamId));
  in.nextProgram = c.read(frame::channelNextEpgProvider(channel.streamId));
  // 2, 3
  const std::shared_ptr<catalogue::LiveChannelGroupService> groups =
      c.read(frame::liveChannelGroupServiceProvider);
  // Without the group service the tiers, the active tier and the archive flag keep their defaults.
  if (groups) {
    const catalogue::LiveChannelGroupService::GroupPtr group = groups->groupForListStream(channel);
    in.qualityTiers = groups->qualityTiersForInfoBar(channel, playing);
    if (group) {
      in.activeTier = groups->activeTierForPlayback(playing);
      in.autoQuality = groups->qualityPreferences().isAuto(group->key);
      in.showQualityMode = true;
    } else {
      // A channel outside any group gets its badge from the playing stream alone, and the quality
      // mode stays off.
      in.activeTier = catalogue::LiveChannelGroupService::tierBadgeForStream(playing);
    }
    // 6
    in.channelHasArchive = groups->hasArchiveForList(channel);
  }
  // 5
  in.adaptiveRouting = c.read(frame::appPreferencesProvider).preferences.adaptiveBackendEnabled;
  if (in.adaptiveRouting) {
    const std::optional<frame::RouteIndicatorSnapshot>& snapshot =
        c.read(frame::routeIndicatorProvider);
    const auto* selector = c.read(frame::backendSelectorServiceProvider);
    // 0 stands for no known route. A snapshot takes precedence over the selector, even when its
    // number is below 1, and then routeNumber stays unset.
    int number = 0;
    if (snapshot) {
      number = snapshot->routeNumber;
    } else if (selector) {
      const auto active = selector->activeEndpoint();
      number = panel::RouteSelectorUi::index1(selector->endpoints(), active ? active->id : "");
    }
    if (number >= 1) in.routeNumber = number;
    // Tested apart from the number: a snapshot for route 2 without a latency still shows route 2,
    // with the latency taken from the selector's active health.
    if (snapshot && snapshot->rttMs) {
      in.routeLatencyMs = *snapshot->rttMs;
    } else if (selector) {
      if (const auto health = selector->activeHealth()) {
        // The first measurement at hand is used: with no API time, a connect time of 40 and a
        // round trip of 25, the result is 40.
        in.routeLatencyMs = health->apiRttMs    ? health->apiRttMs
                            : health->connectMs ? health->connectMs
                                                : health->rttMs;
      }
    }
  }
  in.videoSize = videoSize;
  in.audioCodecText = std::move(audioCodecText);
  // Only http and https logos load; anything else shows the number.
  in.logoUrl =
      ui::TvPictureAddress::loadable(QString::fromStdString(channel.streamIcon)).toString();
  in.channelId = playing.streamId;
  return in;
}

void PlayerEpgBar::rebuild() {
  if (m_container && m_channel) {
    // The inputs are filled first because the chips below are built from them.
    m_inputs = gather(*m_container, *m_channel, *m_playing, m_videoSize, m_audioCodecText);
    m_backdropOpacity =
        data::AppPreferences::backgroundAlphaFromTransparency(barTransparencyPercent(*m_container));
    m_details = PlayerNowProgramDetails::of(now(), detailsTransparencyPercent(*m_container));
    m_chips.setRows(PlayerFullscreenEpgBar::statusChips(m_inputs));
  } else {
    // With no channel or container the old programme and chips are cleared, so nothing of the
    // previous channel lingers; the backdrop opacity keeps its last value.
    m_inputs = {};
    m_details = {};
    m_chips.setRows({});
  }
  emit changed();
}

QString PlayerEpgBar::resolution() const {
  return PlayerFullscreenEpgBar::resolutionLabel(m_inputs.videoSize);
}
QString PlayerEpgBar::audioLabel() const {
  return orEmpty(PlayerFullscreenEpgBar::audioCodecLabel(m_inputs.audioCodecText));
}
QString PlayerEpgBar::nowTitle() const { return PlayerFullscreenEpgBar::programTitle(now()); }
QString PlayerEpgBar::nowExtra() const {
  return orEmpty(PlayerFullscreenEpgBar::programExtraLine(now()));
}
QString PlayerEpgBar::nextTitle() const {
  // Null stands for no next programme. The pointer leads into m_inputs, so it must not be kept
  // beyond the next rebuild().
  return PlayerFullscreenEpgBar::programTitle(m_inputs.nextProgram ? &*m_inputs.nextProgram
                                                                   : nullptr);
}
QString PlayerEpgBar::nextExtra() const {
  return orEmpty(PlayerFullscreenEpgBar::programExtraLine(
      m_inputs.nextProgram ? &*m_inputs.nextProgram : nullptr));
}
bool PlayerEpgBar::showProgress() const {
  return PlayerFullscreenEpgBar::showsProgress(now(), nowSecs());
}
double PlayerEpgBar::progress() const {
  return PlayerFullscreenEpgBar::progressFraction(now(), nowSecs());
}
QString PlayerEpgBar::elapsedText() const {
  return QStringLiteral("%1%").arg(PlayerFullscreenEpgBar::elapsedPercent(now(), nowSecs()));
}
QString PlayerEpgBar::remainingText() const {
  return QStringLiteral("%1%").arg(PlayerFullscreenEpgBar::remainingPercent(now(), nowSecs()));
}
QString PlayerEpgBar::clock() const { return PlayerFullscreenEpgBar::clockLabel(m_clockTime); }

}  // namespace tarvio::live
