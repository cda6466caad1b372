/*
 * Feeds a guide sheet the list already at hand, then the full guide once its loader ends. The
 * constructor publishes first and then starts loadFull(); each change of list, loading flag or
 * error reaches the sheet through publish(). Closing the sheet or destroying the host ends m_life,
 * which loadFull() checks after its wait before touching a member.
 */
#include "live/epg_grid_sheet_growing_host.h"

#include <utility>

#include <QCoro/QCoroTask>

#include <QPointer>

#include "live/live_sheet_opening.h"
#include "playback/controllers/controller_steps.h"

namespace tarvio::live {

EpgGridSheetGrowingHost::EpgGridSheetGrowingHost(EpgGridSheet& sheet,
                                                 std::vector<data::EpgEntry> listings,
                                                 FullLoader fullLoader)
    : QObject(&sheet),
      m_sheet(sheet),
      m_listings(std::move(listings)),
      m_fullLoader(std::move(fullLoader)) {
  publish();
  if (m_fullLoader) playback::runDetached(loadFull());
}

EpgGridSheetGrowingHost::~EpgGridSheetGrowingHost() { m_life.end(); }

void EpgGridSheetGrowingHost::stop() { m_life.end(); }

QCoro::Task<void> EpgGridSheetGrowingHost::loadFull() {
  const auto alive = m_life.watch();
  m_loading = true;
  publish();
  // A named copy: the sheet may close during the wait.
  const FullGuideLoader loader = m_fullLoader;
  FullGuideLoad load = co_await loadFullGuide(loader);
  // Closed meanwhile: the result is dropped.
  if (!alive.alive()) co_return;
  m_loading = false;
  if (load.failure) {
    // With a list on screen the failure stays silent.
    if (m_listings.empty()) m_error = load.failure;
  } else {
    // Strictly longer: with 40 shown, 40 loaded changes nothing and 41 replaces the list.
    if (load.entries.size() > m_listings.size()) m_listings = std::move(load.entries);
    m_error = nullptr;
  }
  publish();
}

void EpgGridSheetGrowingHost::publish() {
  const bool empty = m_listings.empty();
  // Loading with no list shows as loading, loading behind a list as refreshing, never both.
  m_sheet.show(m_listings, empty && m_loading, !empty && m_loading, m_error);
}

ui::TvSheetHandle showEpgGridSheetGrowing(ui::TvSheetHost& host, EpgGridSheet::Options options,
                                          EpgGridSheetGrowingHost::FullLoader fullLoader,
                                          std::function<void()> closed) {
  std::vector<data::EpgEntry> first = std::move(options.listings);
  // A moved-from vector has no promised content; cleared, the sheet starts empty and its first
  // scroll request comes from the host's publish().
  options.listings.clear();
  options.isLoading = false;
  options.error = nullptr;
  auto* sheet = new EpgGridSheet(std::move(options));
  // The host is the sheet's child and may be destroyed before the closing callback runs.
  const QPointer<EpgGridSheetGrowingHost> grower(
      new EpgGridSheetGrowingHost(*sheet, std::move(first), std::move(fullLoader)));
  return openLiveSheet(host, EpgGridSheet::source(), sheet, [grower, closed = std::move(closed)] {
    if (grower) grower->stop();
    if (closed) closed();
  });
}

}  // namespace tarvio::live
