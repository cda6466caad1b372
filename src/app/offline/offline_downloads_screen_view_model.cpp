/*
 * Turns the list of offline downloads into the tiles of a page and passes the user's taps on to
 * the download actions or the player. A change of the list runs through listChanged(), which sorts
 * the items into sections, and rebuild(), which joins them with the live progress. The tiles are
 * made from m_items in the same order, so a row number from the page serves as an index into both.
 * Playing waits for the adult gate first, and close() stops a start that is still waiting there.
 */
#include "offline/offline_downloads_screen_view_model.h"

#include <exception>
#include <utility>

#include <QCoro/QCoroTask>

#include "data/errors/user_facing_error.h"
#include "data/parental/adult_content_detector.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/common/frame_log.h"
#include "frame/parental/request_adult_access.h"
#include "frame/routes/router_providers.h"
#include "offline/offline_download_providers.h"
#include "offline/offline_download_texts.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"

namespace tarvio::offline {

namespace {

using data::OfflineDownloadStatus;
using support::state::ProviderContainer;

enum class Section { running, saved, failed };

// Whatever is neither completed, failed nor expired counts as running, paused jobs included; a new
// status would land there too.
Section sectionOf(OfflineDownloadStatus status) {
  switch (status) {
    case OfflineDownloadStatus::completed:
      return Section::saved;
    case OfflineDownloadStatus::failed:
    case OfflineDownloadStatus::expired:
      return Section::failed;
    default:
      return Section::running;
  }
}

QString sectionTitle(Section section) {
  switch (section) {
    case Section::running:
      return QString::fromUtf8("În curs");
    case Section::saved:
      return QString::fromUtf8("Salvate");
    case Section::failed:
      break;
  }
  return QString::fromUtf8("Eșuate");
}

// A missing or empty extension falls back to "mp4", as in the transfer.
std::string extensionOf(const OfflineDownloadItem& item) {
  return item.containerExtension && !item.containerExtension->empty() ? *item.containerExtension
                                                                      : "mp4";
}

}  // namespace

// Without a container nothing is loaded yet; servicesArrived() supplies it and attaches later.
OfflineDownloadsScreenViewModel::OfflineDownloadsScreenViewModel(QObject* parent)
    : ScopedViewModel(parent) {}

OfflineDownloadsScreenViewModel::OfflineDownloadsScreenViewModel(ProviderContainer& container,
                                                                 QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container) {
  attach();
}

OfflineDownloadsScreenViewModel::~OfflineDownloadsScreenViewModel() = default;

void OfflineDownloadsScreenViewModel::servicesArrived(ProviderContainer& container) {
  m_container = &container;
  attach();
}

// The last call shows the list's present state at once instead of waiting for its next change.
void OfflineDownloadsScreenViewModel::attach() {
  if (!m_container) return;
  m_list = m_container->listen(offlineDownloadsListProvider,
                               [this](const auto&, const auto&) { listChanged(); });
  m_liveRedraw.listen(*m_container);
  listChanged();
}

// While a reload runs, a value already held stays on show, even beside an error. A finished load
// with an error clears the list, and a first load changes only the loading flag.
void OfflineDownloadsScreenViewModel::listChanged() {
  const auto value = m_container->read(offlineDownloadsListProvider);
  if (value.isLoading() && !value.hasValue()) {
    m_loading = true;
  } else if (value.hasError() && !value.isLoading()) {
    m_loading = false;
    m_error = QString::fromStdString(data::UserFacingError::message(value.error()));
    m_items.clear();
  } else if (value.hasValue()) {
    m_loading = false;
    m_error.clear();
    m_items = sectioned(*value.value());
  }
  rebuild();
}

// Items and live progress are joined anew each time, so m_items has to be updated before this is
// called.
void OfflineDownloadsScreenViewModel::rebuild() {
  if (!m_container) return;
  m_tiles.setRows(tileRows(m_items, m_container->read(offlineDownloadLiveProgressProvider)));
  emit changed();
}

// One sweep per section keeps the given order within each: failed A, completed B, paused C,
// completed D become C, B, D, A.
std::vector<OfflineDownloadItem> OfflineDownloadsScreenViewModel::sectioned(
    const std::vector<OfflineDownloadItem>& items) {
  std::vector<OfflineDownloadItem> out;
  for (const auto section : {Section::running, Section::saved, Section::failed}) {
    for (const auto& item : items) {
      if (sectionOf(item.status) == section) out.push_back(item);
    }
  }
  return out;
}

// Expects the order sectioned() makes. With mixed sections a title would appear at each change,
// not once per section.
std::vector<OfflineDownloadTileRow> OfflineDownloadsScreenViewModel::tileRows(
    const std::vector<OfflineDownloadItem>& sectionedItems,
    const std::map<std::int64_t, OfflineDownloadLiveProgress>& live) {
  std::vector<OfflineDownloadTileRow> rows;
  std::optional<Section> last;
  for (const auto& item : sectionedItems) {
    const Section section = sectionOf(item.status);
    const auto found = live.find(item.id);
    const auto progress = found == live.end() ? std::optional<OfflineDownloadLiveProgress>()
                                              : std::optional(found->second);
    OfflineDownloadTileRow row;
    row.itemId = item.id;
    row.title = QString::fromStdString(item.title);
    row.statusLine = OfflineDownloadTexts::statusLine(item, progress);
    row.poster = QString::fromStdString(item.posterUrl.value_or("")).trimmed();
    row.kindIcon = item.contentType == data::OfflineContentType::vod ? "movie" : "tv";
    row.progress = OfflineDownloadTexts::tileProgress(item).value_or(-1.0);
    // `last` is empty before the first tile, so that one always gets a title.
    if (section != last) row.section = sectionTitle(section);
    last = section;
    // A failed job can be resumed as well as cancelled, while a running one offers pause or resume
    // depending on whether it is paused.
    switch (section) {
      case Section::running:
        row.canPause = item.status != OfflineDownloadStatus::paused;
        row.canResume = item.status == OfflineDownloadStatus::paused;
        row.canCancel = true;
        break;
      case Section::saved:
        row.canPlay = true;
        row.canDelete = true;
        break;
      case Section::failed:
        row.canResume = true;
        row.canCancel = true;
        break;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Returns a copy, so the caller's item outlives a rebuild of the list. A row out of range, a
// closed page or a missing container gives none, and the methods below then do nothing.
std::optional<OfflineDownloadItem> OfflineDownloadsScreenViewModel::itemAt(int row) const {
  if (!m_container || m_closed || row < 0 || row >= static_cast<int>(m_items.size())) {
    return std::nullopt;
  }
  return m_items[static_cast<std::size_t>(row)];
}

void OfflineDownloadsScreenViewModel::pause(int row) {
  const auto item = itemAt(row);
  // The flag is looked up again because the tile may have changed since the page drew its button.
  if (item && rows()[static_cast<std::size_t>(row)].canPause)
    startOfflineAction(pauseOfflineDownload(*m_container, *item));
}

void OfflineDownloadsScreenViewModel::resume(int row) {
  const auto item = itemAt(row);
  if (item && rows()[static_cast<std::size_t>(row)].canResume) {
    startOfflineAction(resumeOfflineDownload(*m_container, *item));
  }
}

// Serves both cancelling and deleting, so it checks no flag: each section allows one of the two.
void OfflineDownloadsScreenViewModel::remove(int row) {
  const auto item = itemAt(row);
  if (item) startOfflineAction(deleteOfflineDownload(*m_container, *item));
}

void OfflineDownloadsScreenViewModel::play(int row) {
  const auto item = itemAt(row);
  if (item && item->status == OfflineDownloadStatus::completed) playItem(Self(this), *item);
}

// A saved tile plays and a paused or failed one resumes; a tile still in progress does nothing, so
// a tap cannot pause it by accident.
void OfflineDownloadsScreenViewModel::activate(int row) {
  const auto item = itemAt(row);
  if (!item) return;
  const auto& tile = rows()[static_cast<std::size_t>(row)];
  if (tile.canPlay) {
    play(row);
  } else if (tile.canResume) {
    resume(row);
  }
}

// From here on itemAt() finds nothing, so later taps have no effect.
void OfflineDownloadsScreenViewModel::close() {
  m_closed = true;
  m_liveRedraw.stop();
}

// The item is taken by value because the coroutine outlives the call that started it, and the list
// may change while the gate is open.
QCoro::Task<void> OfflineDownloadsScreenViewModel::playItem(Self self, OfflineDownloadItem item) {
  ProviderContainer* c = self->m_container;
  // The row keeps no adult flag: the title decides whether the gate asks.
  const bool adult = data::AdultContentDetector::isAdultText(item.title);
  const bool allowed =
      co_await frame::requestAdultAccess(*c, "offline_play:" + std::to_string(item.contentId),
                                         adult, std::nullopt, frame::GateCaller(self.data()));
  // The view model may be gone or closed after the wait, so `self` is tested before its member is
  // read.
  if (!allowed || !self || self->m_closed) co_return;
  const std::string poster = item.posterUrl.value_or("");
  if (item.contentType == data::OfflineContentType::vod) {
    data::VodStream stream;
    stream.name = item.title;
    stream.streamType = "movie";
    stream.streamId = item.contentId;
    stream.streamIcon = poster;
    stream.containerExtension = extensionOf(item);
    frame::setVodPlaybackSession(*c, std::move(stream));
  } else {
    data::SeriesEpisode episode;
    episode.id = item.contentId;
    // Numbers the item does not have become 0.
    episode.episodeNumber = item.episodeNumber.value_or(0);
    episode.seasonNumber = item.seasonNumber.value_or(0);
    episode.seriesId = item.seriesId.value_or(0);
    episode.title = item.title;
    episode.containerExtension = extensionOf(item);
    episode.movieImage = poster;
    episode.seriesName =
        OfflineDownloadTexts::seriesNameOf(QString::fromStdString(item.title)).toStdString();
    // Made in a statement of its own because the next one moves the episode away.
    auto stream = frame::seriesEpisodeToVodStream(episode);
    frame::setEpisodePlaybackSession(*c, std::move(episode), std::move(stream));
  }
  // Pushed only after the session is set, so the player page opens with it in place.
  c->read(frame::appRouterProvider)->push("/vod-player");
}

}  // namespace tarvio::offline
