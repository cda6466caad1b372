/*
 * Assembles the live player's options panel and carries out what is picked in it. showLive builds
 * the entries once, the channel's own through liveItems and then the shared ones through
 * buildOptions, and waits for the panel before it reports the close. The entries' actions run
 * later on captured copies: some start a detached coroutine that opens a second sheet, waits for a
 * row and applies it, others show a message or open a dialog. Settings and services come from the
 * context's container; without one, entries fall back to defaults or are left out.
 */
#include "live/player_options_menu.h"

#include <chrono>
#include <set>
#include <string_view>
#include <utility>

#include <QCoro/QCoroTask>

#include "data/options/playback_options.h"
#include "frame/catalogue/live_providers.h"
#include "frame/device/device_info_providers.h"
#include "frame/playback/controller_services_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "frame/settings/tv_settings_notifier.h"
#include "live/player_aspect_ratio_button.h"
#include "live/player_choice_sheet.h"
#include "live/player_decoder_info.h"
#include "live/player_options_sheet.h"
#include "playback/app_video_controller.h"
#include "playback/controllers/controller_steps.h"
#include "playback/surfaces/player_stats_monitor.h"
#include "support/state/provider_container.h"

namespace tarvio::live {

namespace {

using namespace std::chrono_literals;
using catalogue::LiveQualityTier;

const QUrl kDecoderInfo(QStringLiteral("qrc:/Tarvio/Live/PlayerDecoderInfoDialog.qml"));
constexpr auto kSnackTime = 2500ms;

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// The bar is held by a QPointer, so a message is dropped if the bar has been destroyed by the time
// an action runs.
void snack(const PlayerMenuContext& context, const char* message) {
  if (context.snack) context.snack->showFor(text(message), kSnackTime);
}

PlayerOptionItem item(const char* label, const char* icon, QString subtitle,
                      std::function<void()> onTap) {
  return {text(label), text(icon), std::move(subtitle), std::move(onTap)};
}

// Without a container the defaults stand in, so the menu can still be built and labelled.
data::TvExperienceSettings tvSettings(const PlayerMenuContext& context) {
  return context.container ? context.container->read(frame::tvSettingsProvider).settings
                           : data::TvExperienceSettings{};
}

// The three modes in the sheet's order.
constexpr data::HdrPlaybackMode kHdrModes[] = {
    data::HdrPlaybackMode::automatic, data::HdrPlaybackMode::off, data::HdrPlaybackMode::forceSdr};

}  // namespace

QString PlayerOptionsMenu::hdrLabel(data::HdrPlaybackMode mode) { return data::label(mode); }

std::vector<PlayerOptionItem> PlayerOptionsMenu::liveItems(const PlayerMenuContext& context,
                                                           const Live& live) {
  std::vector<PlayerOptionItem> items;
  support::state::ProviderContainer* c = context.container;
  // 1
  if (live.channelGroup && live.onSwitchQuality) {
    // The action runs after this function has returned, so it holds copies of the context, group
    // and callback instead of references to the parameters.
    items.push_back(item("Calitate stream", "◫", live.qualityLabel,
                         [context, group = live.channelGroup, change = live.onSwitchQuality] {
                           playback::runDetached(showStreamQuality(context, group, change));
                         }));
  }
  // 2: read once, as the menu opens; an empty set while it still loads.
  if (live.stream && c) {
    const auto ids = c->read(frame::favoriteIdsProvider).value();
    const bool favourite = ids && ids->count(live.stream->streamId) > 0;
    // Label and star show the state read above and do not follow later changes while the panel is
    // open.
    items.push_back(item(favourite ? "Scoate de la Favorite" : "Adaugă la Favorite",
                         favourite ? "★" : "☆", {}, [c, stream = *live.stream] {
                           // The toggle is looked up at the tap, not when the menu is built. The
                           // container is captured as a plain pointer and must therefore outlive
                           // the panel, while the stream is a copy.
                           const frame::FavoriteToggle toggle =
                               c->read(frame::favoriteToggleProvider);
                           if (toggle) playback::runDetached(toggle(stream));
                         }));
  }
  // 3
  items.push_back(item("Lista canale (OK)", "☰", {}, live.onOpenChannelList));
  // 4
  if (live.onOpenArchive) {
    // Stays empty, leaving the entry without a subtitle, unless the group service finds an archive
    // for the channel. The length comes from the catch-up stream, which need not be the listed
    // one: a duration of 7 reads "7 zile disponibile".
    QString days;
    if (live.stream && c) {
      const auto groups = c->read(frame::liveChannelGroupServiceProvider);
      if (groups && groups->hasArchiveForList(*live.stream)) {
        days = QStringLiteral("%1 zile disponibile")
                   .arg(groups->catchupStreamForList(*live.stream).tvArchiveDuration);
      }
    }
    items.push_back(item("ARHIVĂ (Replay)", "↺", days, live.onOpenArchive));
  }
  // 5
  if (live.onOpenGuide) items.push_back(item("Ghid EPG", "▤", {}, live.onOpenGuide));
  // 6
  const data::AppPreferences prefs =
      c ? c->read(frame::appPreferencesProvider).preferences : data::AppPreferences{};
  // The percent sign after each number is literal, since no digit follows it: 30 and 60 read "Sus
  // 30% · Jos 60%".
  items.push_back(item("Transparență bare EPG", "◐",
                       QStringLiteral("Sus %1% · Jos %2%")
                           .arg(prefs.liveEpgDetailsTransparencyPercent)
                           .arg(prefs.liveEpgBarTransparencyPercent),
                       live.onEditGuideTransparency));
  // 7
  items.push_back(item(live.audioOnly ? "Afișare video" : "Doar audio", live.audioOnly ? "▶" : "♪",
                       {}, live.onToggleAudioOnly));
  // The braces fill Shared by position, so their order has to follow its declaration.
  return buildOptions(
      context, std::move(items),
      {live.controller, live.statsMonitor, live.diagnosticsShown, live.onDiagnosticsChanged});
}

std::vector<PlayerOptionItem> PlayerOptionsMenu::buildOptions(const PlayerMenuContext& context,
                                                              std::vector<PlayerOptionItem> items,
                                                              const Shared& shared) {
  support::state::ProviderContainer* c = context.container;
  const data::TvExperienceSettings settings = tvSettings(context);
  const QString format = PlayerAspectRatioButton::label(settings.aspectRatioMode);
  const bool shown = shared.diagnosticsShown;
  // The state is captured as the menu is built, and a tap asks for its opposite: built while
  // hidden, the entry sends true, and would send true again on a second tap.
  items.push_back(item(shown ? "Ascunde Media Diagnostics" : "Media Diagnostics", "ⓘ",
                       QStringLiteral("FPS, bitrate, codec, buffer"),
                       [shown, change = shared.onDiagnosticsChanged] {
                         if (change) change(!shown);
                       }));
  items.push_back(
      item("Audio Tracks", "♫", QStringLiteral("Limba audio"),
           [context, player = shared.controller] { showAudioTracks(context, player); }));
  // A check still loading counts as false.
  const bool tvDevice = c && (frame::deviceFlag(c->read(frame::isFireTvDeviceProvider)) ||
                              frame::deviceFlag(c->read(frame::isAndroidTvDeviceProvider)));
  const bool platformView = shared.controller && shared.controller->usesPlatformView();
  // Either condition alone removes the entry. Without a container the device counts as no TV, and
  // without a controller there is no platform view.
  if (!tvDevice && !platformView) {
    items.push_back(
        item("Subtitles", "▭", QStringLiteral("Activare / limbă subtitrări"),
             [context, player = shared.controller] { showSubtitleTracks(context, player); }));
  }
  // Shared by the Aspect Ratio and Video Scaling entries, which also show the same subtitle.
  // Container and sheet host are tested at the tap because the host may be gone by then; the
  // picker then takes both by reference.
  auto aspectRatio = [context] {
    if (!context.container || !context.sheets) return;
    playback::runDetached(
        PlayerAspectRatioButton::showPicker(*context.container, *context.sheets, {}));
  };
  items.push_back(item("Aspect Ratio", "▣", format, aspectRatio));
  items.push_back(item("HDR", "◑", hdrLabel(settings.hdrMode),
                       [context] { playback::runDetached(showHdrMode(context)); }));
  items.push_back(item("Video Scaling", "⤢", format, aspectRatio));
  // The monitor is captured as a plain pointer and read only at the tap, so it has to live as long
  // as the panel can be used.
  items.push_back(item("Decoder Information", "⚙", {}, [context, monitor = shared.statsMonitor] {
    showDecoderInfo(context, monitor);
  }));
  return items;
}

// Context and Live are taken by value so that they live in the coroutine's frame; references could
// dangle once the caller goes on during the wait.
QCoro::Task<void> PlayerOptionsMenu::showLive(PlayerMenuContext context, Live live) {
  std::vector<PlayerOptionItem> items = liveItems(context, live);
  std::function<void()> closed = live.onClosed;
  co_await PlayerOptionsSheet::show(context, std::move(items));
  if (closed) closed();
}

// The controller is accepted but not used: the outcome is the same message for any player, or for
// none.
void PlayerOptionsMenu::showSubtitleTracks(const PlayerMenuContext& context,
                                           const std::shared_ptr<playback::AppVideoController>&) {
  // The libmpv player of this system lists no tracks.
  snack(context, kSubtitlesUnavailable);
}

void PlayerOptionsMenu::showAudioTracks(const PlayerMenuContext& context,
                                        const std::shared_ptr<playback::AppVideoController>&) {
  snack(context, kAudioTracksUnavailable);
}

// Row 0 is the automatic choice and tier i sits on row i + 1. With hd and fhd available and fhd
// preferred, the marked row is 2. Without the group service the choice counts as automatic; a
// preferred tier the group no longer offers marks no row here.
PlayerOptionsMenu::QualityChoice PlayerOptionsMenu::qualityChoice(
    const PlayerMenuContext& context, const catalogue::LiveChannelGroup& group) {
  QualityChoice choice;
  choice.title = QStringLiteral("Calitate — %1").arg(QString::fromStdString(group.displayName));
  const std::vector<LiveQualityTier> tiers =
      catalogue::LiveChannelGroupService::availableTiers(group);
  const auto groups =
      context.container ? context.container->read(frame::liveChannelGroupServiceProvider) : nullptr;
  const bool automatic = !groups || groups->qualityPreferences().isAuto(group.key);
  const std::optional<LiveQualityTier> chosen =
      groups ? groups->qualityPreferences().preferenceFor(group.key) : std::nullopt;
  choice.labels << QStringLiteral("Automat");
  if (automatic) choice.marked = 0;
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    const std::string_view label = catalogue::liveQualityTierLabel(tiers[i]);
    choice.labels << QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    if (!automatic && chosen == tiers[i]) choice.marked = static_cast<int>(i) + 1;
  }
  return choice;
}

QCoro::Task<void> PlayerOptionsMenu::showStreamQuality(
    PlayerMenuContext context, catalogue::LiveChannelGroupService::GroupPtr group,
    SwitchQuality onSwitchQuality) {
  if (!group) co_return;
  // Must list the tiers in the same order as the labels, since the picked row is turned back into
  // an index. Both lists are taken from the same group before the coroutine first waits.
  const std::vector<LiveQualityTier> tiers =
      catalogue::LiveChannelGroupService::availableTiers(*group);
  QualityChoice choice = qualityChoice(context, *group);
  const std::optional<int> row = co_await PlayerChoiceSheet::choose(
      context, std::move(choice.title), std::move(choice.labels), choice.marked);
  // No row means nothing was picked, so the present quality stays and the callback is not run.
  if (!row || !onSwitchQuality) co_return;
  // An empty optional asks for automatic quality. Any other row is shifted by one for that first
  // entry, so row 2 picks tiers[1].
  if (*row == 0) {
    onSwitchQuality(std::nullopt);
  } else {
    onSwitchQuality(tiers[static_cast<std::size_t>(*row - 1)]);
  }
}

QCoro::Task<void> PlayerOptionsMenu::showHdrMode(PlayerMenuContext context) {
  support::state::ProviderContainer* c = context.container;
  if (!c) co_return;
  const data::TvExperienceSettings settings = tvSettings(context);
  QStringList labels;
  std::optional<int> marked;
  // The bound has to match the length of kHdrModes; a mode added there would otherwise not be
  // offered.
  for (int i = 0; i < 3; ++i) {
    labels << hdrLabel(kHdrModes[i]);
    if (kHdrModes[i] == settings.hdrMode) marked = i;
  }
  const std::optional<int> row =
      co_await PlayerChoiceSheet::choose(context, QStringLiteral("HDR"), labels, marked);
  if (!row) co_return;
  data::TvExperienceSettings::Changes change;
  // The labels were added in the array's order, so the row is the index as it stands.
  change.hdrMode = kHdrModes[*row];
  // The settings are read again after the wait, and only the HDR mode is replaced. Building on the
  // copy taken before the sheet opened would undo changes made to other settings meanwhile.
  const data::TvExperienceSettings next =
      c->read(frame::tvSettingsProvider).settings.copyWith(change);
  co_await c->notifier(frame::tvSettingsProvider).update(next);
}

void PlayerOptionsMenu::showDecoderInfo(const PlayerMenuContext& context,
                                        const playback::PlayerStatsMonitor* statsMonitor) {
  // Tested before the dialog's object is created, so none is allocated when there is no host to
  // take it.
  if (!context.sheets) return;
  // Taken once, as the dialog opens.
  const playback::PlayerStatsSnapshot snapshot =
      statsMonitor ? statsMonitor->snapshot() : playback::PlayerStatsSnapshot{};
  context.sheets->open(kDecoderInfo, new PlayerDecoderInfo(snapshot), {});
}

}  // namespace tarvio::live
