/*
 * Keeps three lists of one visit: m_catchup as fetched, m_display consolidated from it and m_shown
 * filtered by the search text. load() fills them, publish() turns m_shown into the rows QML draws,
 * and the row indices QML sends back refer to m_shown. Opening a row passes the parental gate,
 * gathers the guide and shows a timeline, from which startCatchup() enters the player. Coroutines
 * check the life token after an await before touching members.
 */
#include "live/replay_tv_screen_view_model.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QTimer>

#include "catalogue/live_channel_group_service.h"
#include "catalogue/live_repository.h"
#include "data/errors/user_facing_error.h"
#include "frame/catalogue/live_providers.h"
#include "frame/common/service_providers.h"
#include "frame/guide/epg_providers.h"
#include "frame/parental/parental_providers.h"
#include "frame/parental/request_adult_access.h"
#include "frame/playback/controller_services_providers.h"
#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/settings_providers.h"
#include "live/channel_list_tile_values.h"
#include "live/live_tv_screen_view_model.h"
#include "live/player_epg_timeline_sheet.h"
#include "panel/guide/epg_repository.h"
#include "playback/controllers/channel_preview_controller.h"
#include "playback/controllers/controller_steps.h"
#include "playback/timer_delay_end.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"

namespace tarvio::live {

namespace {

QString fromStd(const std::string& text) { return QString::fromStdString(text); }

// Takes the pointer by value so that the coroutine keeps the controller alive while the cancel is
// pending. A null pointer, as before the first load has ended, makes it do nothing.
QCoro::Task<void> cancelRowPreview(std::shared_ptr<playback::ChannelPreviewController> preview) {
  if (preview) co_await preview->cancelPreview();
}

}  // namespace

ReplayTvScreenViewModel::ReplayTvScreenViewModel(QObject* parent)
    : ScopedViewModel(static_cast<support::state::ProviderContainer*>(nullptr), parent) {
  // Typing filters the consolidated list already in memory; nothing is fetched. m_query must be
  // set before filter() reads it.
  connect(&m_search, &ui::TvTextController::textChanged, this, [this] {
    m_query = m_search.text();
    m_shown = filter(m_display);
    publish();
  });
}

ReplayTvScreenViewModel::ReplayTvScreenViewModel(support::state::ProviderContainer& container,
                                                 std::function<std::int64_t()> nowSecs,
                                                 QObject* parent)
    : ReplayTvScreenViewModel(parent) {
  m_c = &container;
  m_nowSecs = std::move(nowSecs);
}

ReplayTvScreenViewModel::~ReplayTvScreenViewModel() {
  // Ended first, so a coroutine that resumes later sees alive() false and returns without touching
  // freed members.
  m_life.end();
  if (m_preview) m_preview->dispose();
  if (m_previewWaits) m_previewWaits->end();
}

void ReplayTvScreenViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_c = &container;
  // After the first frame: the page shows its loading state first.
  const QPointer<ReplayTvScreenViewModel> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) playback::runDetached(self->load(false));
  });
}

// Returns the list unchanged without a container or repository, so the search handler may run
// before the services arrive.
std::vector<data::LiveStream> ReplayTvScreenViewModel::filter(
    const std::vector<data::LiveStream>& list) const {
  if (!m_c || !m_c->read(frame::liveRepositoryProvider)) return list;
  return catalogue::LiveRepository::filterStreams(list, m_query.toStdString());
}

// An unforced load that gives no channels asks once more with force; a forced load that throws
// falls back to the unforced answer. When load 2 starts while load 1 waits, load 1 finds its
// generation 1 against m_generation 2 and returns without publishing.
QCoro::Task<void> ReplayTvScreenViewModel::load(bool forceRefresh) {
  const auto alive = m_life.watch();
  auto repository = m_c ? m_c->read(frame::liveRepositoryProvider) : nullptr;
  if (!repository) {
    // No account: nothing to list, and no spinner forever.
    m_loading = false;
    publish();
    co_return;
  }
  const int generation = ++m_generation;
  m_loading = true;
  m_error.clear();
  publish();

  std::vector<data::LiveStream> list;
  // An error in ending stops the load and shows its message; firstError is shown only if no
  // channel turns up in the end. Both are locals, so the catch blocks may set them before the life
  // check.
  std::exception_ptr firstError;
  std::exception_ptr ending;
  try {
    list = co_await repository->getCatchupChannels(forceRefresh);
  } catch (...) {
    firstError = std::current_exception();
    if (!forceRefresh) ending = firstError;
  }
  if (!alive.alive()) co_return;
  if (!m_parental) {
    // The rows' lock rule reads the stored settings once; unread, restricted rows stay locked.
    auto reading = frame::loadedParentalConfig(*m_c);
    m_parental = co_await std::move(reading);
    if (!alive.alive()) co_return;
  }
  if (firstError && forceRefresh) {
    try {
      list = co_await repository->getCatchupChannels(false);
    } catch (...) {
      ending = std::current_exception();
    }
    if (!alive.alive()) co_return;
  }
  // 0 channels unforced and then 12 forced gives 12. A failure here does not end the load; it
  // becomes the message shown in place of the rows.
  if (!ending && list.empty() && !forceRefresh) {
    try {
      auto forced = co_await repository->getCatchupChannels(true);
      if (!forced.empty()) list = std::move(forced);
    } catch (...) {
      if (!firstError) firstError = std::current_exception();
    }
    if (!alive.alive()) co_return;
  }
  // A later load has taken over.
  if (generation != m_generation) co_return;
  // The lists stay as they were, so rows of an earlier load remain and bodyText() shows the
  // message only when there are none.
  if (ending) {
    m_loading = false;
    m_error = fromStd(data::UserFacingError::message(ending));
    publish();
    co_return;
  }
  auto groups = m_c->read(frame::liveChannelGroupServiceProvider);
  groups->indexCatchupCatalog(list);
  if (!list.empty()) groups->rebuildIndexFromCatalog(list);
  // Must run before the move below empties list. The unconsolidated channels stay in m_catchup
  // because openReplayArchive() resolves a row against them.
  m_display = groups->consolidateCatchupForDisplay(list);
  m_catchup = std::move(list);
  m_shown = filter(m_display);
  m_loading = false;
  m_error = m_display.empty() && firstError ? fromStd(data::UserFacingError::message(firstError))
                                            : QString();
  publish();
  if (!m_preview) createPreview();
}

void ReplayTvScreenViewModel::createPreview() {
  auto repository = m_c->read(frame::liveRepositoryProvider);
  if (!repository) return;
  // Every option at its default: the preview plays with sound, unmuted, the stream as listed.
  auto userAgent = m_c->read(frame::userAgentServiceProvider);
  // Held here as well as by the delay function, so that the destructor can end the waits still
  // pending.
  m_previewWaits = std::make_shared<playback::TimerDelayEnd>();
  playback::ChannelPreviewOptions options;
  options.runtime.delay = playback::timerDelay(m_previewWaits);
  m_preview = playback::createChannelPreview(userAgent.get(), repository->urls(), options);
}

void ReplayTvScreenViewModel::rowFocused(int index) {
  if (!m_preview || index < 0 || index >= static_cast<int>(m_shown.size())) return;
  const data::LiveStream& stream = m_shown[static_cast<std::size_t>(index)];
  // Read at each focus, so a changed setting takes effect at the next focused row.
  const bool previews =
      m_c->notifier(frame::tvSettingsProvider).state().settings.channelPreviewEnabled;
  if (!previews || LiveTvScreenViewModel::isLockedRow(m_parental, stream)) {
    // The channel left behind must not go on under a locked one.
    cancelRowPreview(m_preview);
    return;
  }
  m_preview->schedulePreview(stream);
}

void ReplayTvScreenViewModel::rowsLeft() { cancelRowPreview(m_preview); }

// Rebuilds the rows from m_shown and emits the one signal behind loading, countText and bodyText.
// Call it after changing any state they read, or QML keeps the old values.
void ReplayTvScreenViewModel::publish() {
  std::vector<ReplayChannelRow> rows;
  rows.reserve(m_shown.size());
  // Rows come only from a load over the container.
  const auto groups = m_shown.empty() ? nullptr : m_c->read(frame::liveChannelGroupServiceProvider);
  for (std::size_t i = 0; i < m_shown.size(); ++i) {
    ChannelListTileValues::Inputs in;
    in.stream = &m_shown[i];
    in.number = ChannelListTileValues::numberFor(m_shown[i], static_cast<int>(i));
    in.focusable = true;
    in.inlinePreview = true;
    const ChannelListTileValues values = ChannelListTileValues::of(in, *groups);
    rows.push_back({.number = in.number,
                    .listName = fromStd(values.listName),
                    .qualityLabel = fromStd(values.qualityLabel),
                    .logoUrl = fromStd(values.logoUrl),
                    .archivePill = fromStd(values.archivePill)});
  }
  m_rows.setRows(std::move(rows));
  emit changed();
}

QString ReplayTvScreenViewModel::countText() const {
  if (m_loading || m_shown.empty()) return {};
  return QStringLiteral("%1 canale").arg(m_shown.size());
}

// An error outranks the search text; without one, an empty query means no archive at all and any
// other query means no match.
QString ReplayTvScreenViewModel::bodyText() const {
  if (m_loading || !m_shown.empty()) return {};
  if (!m_error.isEmpty()) return m_error;
  return QString::fromUtf8(m_query.isEmpty() ? kNoArchive : kNoResults);
}

void ReplayTvScreenViewModel::reload() { playback::runDetached(load(true)); }

void ReplayTvScreenViewModel::openRow(int index) {
  if (index < 0 || index >= static_cast<int>(m_shown.size())) return;
  // The row is copied into the coroutine, because a search or reload during its awaits replaces
  // m_shown.
  playback::runDetached(openReplayArchive(m_shown[static_cast<std::size_t>(index)]));
}

// The guide is looked up by the shown row, while playback uses the archive stream resolved from
// it; the two may differ, so keep them apart.
QCoro::Task<void> ReplayTvScreenViewModel::openReplayArchive(data::LiveStream row) {
  const auto alive = m_life.watch();
  if (!m_c) co_return;
  support::state::ProviderContainer* c = m_c;
  // 1
  const data::LiveStream archive =
      c->read(frame::liveChannelGroupServiceProvider)->resolveCatchupStream(row, m_catchup);
  // 2
  const std::string label = "replay:" + std::to_string(archive.streamId);
  // The gate judges the shown row's flag and category. A refusal returns before the preview is
  // stopped.
  const bool allowed =
      co_await frame::requestAdultAccess(*c, label, row.isAdult, row.categoryName, this);
  if (!alive.alive() || !allowed) co_return;
  // 3
  if (m_preview) {
    // Awaited, so that the cancel has finished before the sheet opens.
    co_await cancelRowPreview(m_preview);
    if (!alive.alive()) co_return;
  }
  // 4
  auto guide = c->read(frame::epgRepositoryProvider);
  if (!guide) co_return;
  // 5
  const std::optional<data::EpgEntry> now = c->read(frame::channelNowEpgProvider(row.streamId));
  const std::optional<data::EpgEntry> next = c->read(frame::channelNextEpgProvider(row.streamId));
  // 6
  std::vector<data::EpgEntry> cached;
  try {
    cached = co_await guide->getCachedGridForStream(row.streamId, row);
  } catch (...) {
    // An unreadable cache opens the sheet empty; its loader asks the panel.
  }
  if (!alive.alive()) co_return;
  // 7
  int startIndex = 0;
  // Looked up by id after the awaits, since a new search may have moved the row, say from 7 to 2.
  // A row no longer listed leaves 0.
  for (std::size_t i = 0; i < m_shown.size(); ++i) {
    if (m_shown[i].streamId == row.streamId) {
      startIndex = static_cast<int>(i);
      break;
    }
  }
  // 8
  const QPointer<ReplayTvScreenViewModel> self(this);
  // The loader holds its own copies of the guide and the row and does not need this view model;
  // onReplay does, hence the guarded pointer.
  PlayerEpgTimelineSheet::Options options{
      .stream = row,
      .catchupStream = archive,
      .listings = std::move(cached),
      .nowPlaying = now,
      .nextPlaying = next,
      .fullLoader = [guide, row]() { return guide->getGridForStream(row.streamId, row); },
      .onReplay =
          [self, archive, startIndex](const data::EpgEntry& programme) {
            if (self) self->startCatchup(archive, startIndex, programme);
          },
      .nowSecs = m_nowSecs,
  };
  if (m_timeline) m_timeline->close();
  m_timeline = showPlayerEpgTimelineSheet(m_sheets, std::move(options));
}

void ReplayTvScreenViewModel::startCatchup(const data::LiveStream& archive, int startIndex,
                                           const data::EpgEntry& programme) {
  // The timeline closes by its own handle: after a Back that closed it already, nothing else
  // is popped.
  if (m_timeline) m_timeline->close();
  m_timeline.reset();
  // The session is stored before the route is pushed, so it is in place when the player opens.
  frame::setPlaybackSession(*m_c, m_shown, startIndex,
                            frame::CatchupRequest{.channel = archive, .programme = programme},
                            std::string(kTitle));
  m_c->read(frame::appRouterProvider)->push("/player");
}

}  // namespace tarvio::live
