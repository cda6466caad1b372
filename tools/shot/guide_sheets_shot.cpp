/*
 * Opens one of two guide sheets over a replay screen that is already in the window, and reports
 * failure as false plus a text. The steps depend on each other: the screen's view model supplies
 * the first channel, that channel supplies the archive stream and the guide entries, and the
 * sheet's host comes from the same view model. The caller must therefore have navigated to the
 * screen first, since nothing here does so.
 */
#include "guide_sheets_shot.h"

#include <exception>
#include <vector>

#include <QQuickItem>
#include <QQuickWindow>

#include "frame/guide/epg_providers.h"
#include "frame/playback/controller_services_providers.h"
#include "live/archive_epg_sheet.h"
#include "live/epg_grid_sheet.h"
#include "live/replay_tv_screen_view_model.h"
#include "panel/guide/epg_repository.h"
#include "spin_until.h"
#include "support/coro/blocking_wait.h"
#include "support/state/provider_container.h"

namespace tarvio::shot {

namespace {

// The screen's view model: a child of one of the window's items, wherever the router put it.
live::ReplayTvScreenViewModel* findReplayScreen(QQuickItem* item) {
  if (!item) return nullptr;
  // The direct-children search covers QObject children only, while the recursion below follows
  // visual children, whose QObject parent may be elsewhere.
  if (auto* found =
          item->findChild<live::ReplayTvScreenViewModel*>(QString(), Qt::FindDirectChildrenOnly)) {
    return found;
  }
  for (QQuickItem* child : item->childItems()) {
    if (auto* found = findReplayScreen(child)) return found;
  }
  return nullptr;
}

}  // namespace

bool isGuideSheetScene(const QString& scene) {
  return scene == QLatin1String("guide-grid") || scene == QLatin1String("archive-sheet");
}

// `error` is written without a null check and stays untouched on success.
bool openGuideSheet(QQuickWindow& window, support::state::ProviderContainer& c,
                    const QString& scene, QString* error) {
  live::ReplayTvScreenViewModel* replay = nullptr;
  // Each pass searches again, because the screen may appear only after some events have run.
  spinUntil(
      [&] {
        replay = findReplayScreen(window.contentItem());
        return replay && !replay->loading() && !replay->shown().empty();
      },
      8000);
  // The wait may have timed out, so its conditions are tested again, except loading: rows already
  // shown are enough.
  if (!replay || replay->shown().empty()) {
    *error = QStringLiteral("no archive channels on /replay");
    return false;
  }
  const data::LiveStream row = replay->shown().front();
  const data::LiveStream archive =
      c.read(frame::liveChannelGroupServiceProvider)->resolveCatchupStream(row, replay->catchup());
  auto guide = c.read(frame::epgRepositoryProvider);
  if (!guide) {
    *error = QStringLiteral("no guide");
    return false;
  }
  std::vector<data::EpgEntry> entries;
  try {
    // An empty result is no failure: the sheet then opens without listings.
    entries = support::blockingWait(guide->getGridForStream(row.streamId, row));
  } catch (const std::exception& e) {
    *error = QStringLiteral("guide not read: %1").arg(e.what());
    return false;
  }
  // Choosing a programme in the sheet starts no playback through this callback.
  const auto replayNothing = [](const data::EpgEntry&) {};
  // Any other scene name falls to the grid, so names are checked with isGuideSheetScene
  // beforehand.
  if (scene == QLatin1String("archive-sheet")) {
    live::showArchiveEpgSheet(*replay->sheetHost(),
                              {.channel = archive,
                               .listings = std::move(entries),
                               .currentProgram = c.read(frame::channelNowEpgProvider(row.streamId)),
                               .isLoading = false,
                               .error = nullptr,
                               .onReplayProgram = replayNothing,
                               .nowSecs = {}});
  } else {
    live::showEpgGridSheet(*replay->sheetHost(), {.stream = row,
                                                  .catchupStream = archive,
                                                  .listings = std::move(entries),
                                                  .isLoading = false,
                                                  .error = nullptr,
                                                  .onReplayProgram = replayNothing,
                                                  .nowSecs = {}});
  }
  return true;
}

}  // namespace tarvio::shot
