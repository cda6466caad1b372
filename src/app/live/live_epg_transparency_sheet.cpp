/*
 * Opens the transparency sheet and ties the preview's life to it. The preview begins with the
 * stored values before the sheet opens; applying awaits the store, then ends the preview and
 * closes with true. The close callback ends the preview again, so end() has to bear a second call.
 * The container is held by plain pointer and must outlive the sheet and a store still running.
 */
#include "live/live_epg_transparency_sheet.h"

#include <memory>
#include <optional>
#include <utility>

#include <QCoro/QCoroTask>

#include <QPointer>

#include "frame/guide/live_epg_transparency_preview_notifier.h"
#include "frame/settings/app_preferences_notifier.h"
#include "frame/settings/app_preferences_provider.h"
#include "live/epg_transparency_sheet_state.h"
#include "support/state/provider_container.h"

namespace tarvio::live {

namespace {

const QUrl kSheet(QStringLiteral("qrc:/Tarvio/Live/LiveEpgTransparencySheet.qml"));

using HandleSlot = std::shared_ptr<std::optional<ui::TvSheetHandle>>;

// Parameters are taken by value because the coroutine goes on after its caller has returned; the
// shared slot keeps the handle reachable across the wait.
QCoro::Task<void> storeAndClose(support::state::ProviderContainer* c, HandleSlot handle, int bar,
                                int details) {
  co_await c->notifier(frame::appPreferencesProvider).setLiveEpgTransparency(bar, details);
  // A sheet closed meanwhile (its page too, perhaps) has ended the preview already.
  if (!*handle || !(*handle)->isOpen()) co_return;
  c->notifier(frame::liveEpgTransparencyPreviewProvider).end();
  (*handle)->close(QVariant(true));
}

}  // namespace

ui::TvSheetHandle showLiveEpgTransparencySheet(support::state::ProviderContainer& container,
                                               ui::TvSheetHost& host, double windowWidth,
                                               double windowHeight,
                                               std::function<void(bool)> done) {
  support::state::ProviderContainer* c = &container;
  // 1
  const data::AppPreferences stored = c->read(frame::appPreferencesProvider).preferences;
  c->notifier(frame::liveEpgTransparencyPreviewProvider)
      .begin(static_cast<int>(stored.liveEpgBarTransparencyPercent),
             static_cast<int>(stored.liveEpgDetailsTransparencyPercent));
  // 2
  const bool compact = EpgTransparencySheetState::isCompact(windowWidth, windowHeight);
  // 3, 4
  auto handle = std::make_shared<std::optional<ui::TvSheetHandle>>();
  // The slot is still empty here, as the handle exists only once open() returns. Sharing it lets
  // the apply step find the handle later.
  auto* state = new EpgTransparencySheetState(
      container, compact,
      [c, handle](int bar, int details) { return storeAndClose(c, handle, bar, details); });
  // The state may be gone by the time the sheet reports its closing; the QPointer is null then and
  // the call is skipped.
  QPointer<EpgTransparencySheetState> watched(state);
  // 5, 6: however it closes, the preview ends.
  *handle = host.open(kSheet, state,
                      [c, watched, done = std::move(done)](std::optional<QVariant> result) {
                        if (watched) watched->closed();
                        c->notifier(frame::liveEpgTransparencyPreviewProvider).end();
                        // Closing without a result, or with one that is not true, reports false.
                        if (done) done(result && result->toBool());
                      });
  return **handle;
}

}  // namespace tarvio::live
