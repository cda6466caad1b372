/*
 * Follows one title's download job and starts, pauses, resumes or cancels it. Input changes run
 * attach(), which subscribes to the feature flag, the title's job and the live map; their changes
 * lead to refresh(), which derives the mode and the progress display from fresh reads. The actions
 * check that derived state before they act. A start runs as a coroutine that may outlive this
 * object, so it holds a QPointer and tests it after each wait.
 */
#include "offline/offline_title_download_view_model.h"

#include <chrono>
#include <exception>
#include <utility>

#include <QCoro/QCoroTask>

#include "data/errors/user_facing_error.h"
#include "frame/device/device_info_providers.h"
#include "frame/parental/request_adult_access.h"
#include "frame/routes/router_providers.h"
#include "offline/offline_download_providers.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "ui/controls/snack_messages.h"

namespace tarvio::offline {

namespace {

using data::OfflineDownloadStatus;
using support::state::ProviderContainer;
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kMessageShown = 3s;

}  // namespace

OfflineTitleDownloadViewModel::OfflineTitleDownloadViewModel(QObject* parent)
    : ScopedViewModel(parent) {
  // Inputs run attach() rather than refresh(), because the job's provider is keyed by the kind and
  // id of the title, and a new title needs a new subscription.
  connect(this, &OfflineTitleDownloadViewModel::inputChanged, this,
          &OfflineTitleDownloadViewModel::attach);
}

OfflineTitleDownloadViewModel::OfflineTitleDownloadViewModel(ProviderContainer& container,
                                                             QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container) {
  connect(this, &OfflineTitleDownloadViewModel::inputChanged, this,
          &OfflineTitleDownloadViewModel::attach);
  attach();
}

OfflineTitleDownloadViewModel::~OfflineTitleDownloadViewModel() = default;

void OfflineTitleDownloadViewModel::servicesArrived(ProviderContainer& container) {
  m_container = &container;
  attach();
}

// The signal runs attach() directly, so once a container is there the mode is up to date when this
// returns. The id passes through a double, which is exact up to 2^53.
void OfflineTitleDownloadViewModel::setTitle(bool episode, std::int64_t contentId) {
  m_episode = episode;
  m_contentId = static_cast<double>(contentId);
  emit inputChanged();
}

void OfflineTitleDownloadViewModel::attach() {
  // Properties may be set before the container arrives; servicesArrived() then attaches with the
  // values they have by that time.
  if (!m_container) return;
  const auto id = static_cast<std::int64_t>(m_contentId);
  const auto& item =
      m_episode ? offlineDownloadForEpisodeProvider(id) : offlineDownloadForVodProvider(id);
  m_flagSub = m_container->listen(frame::offlineDownloadFeatureEnabledProvider,
                                  [this](const auto&, const auto&) { refresh(); });
  m_itemSub = m_container->listen(item, [this](const auto&, const auto&) { refresh(); });
  m_liveRedraw.listen(*m_container);
  refresh();
}

void OfflineTitleDownloadViewModel::refresh() {
  const auto flag = m_container->read(frame::offlineDownloadFeatureEnabledProvider);
  const auto id = static_cast<std::int64_t>(m_contentId);
  const auto lookup = m_container->read(m_episode ? offlineDownloadForEpisodeProvider(id)
                                                  : offlineDownloadForVodProvider(id));
  // Cleared first, so that a branch which sets neither leaves no job or progress of an earlier
  // title behind for the actions and errorText() to use.
  m_item.reset();
  m_display = {};
  // A reload keeps the last answer; the first load and a failure show nothing.
  if (!frame::deviceFlag(flag) || !lookup.hasValue() || lookup.hasError()) {
    m_mode = Mode::Hidden;
  } else {
    m_item = *lookup.value();
    if (!m_item) {
      m_mode = Mode::Start;
    } else if (m_item->status == OfflineDownloadStatus::completed) {
      m_mode = Mode::Saved;
    } else if (m_item->status == OfflineDownloadStatus::expired) {
      m_mode = Mode::Start;  // a new download
    } else {
      // Every status other than completed and expired lands here, a failed job included, which is
      // why errorText() can find one in this mode.
      m_mode = Mode::Progress;
      const auto& live = m_container->read(offlineDownloadLiveProgressProvider);
      // A job without an entry in the live map passes nullopt, which keeps "no live figures" apart
      // from a live count of zero.
      const auto found = live.find(m_item->id);
      m_display = OfflineDownloadTexts::progress(
          *m_item, found == live.end() ? std::optional<OfflineDownloadLiveProgress>()
                                       : std::optional(found->second));
    }
  }
  emit changed();
}

QString OfflineTitleDownloadViewModel::errorText() const {
  if (m_episode || !m_item || m_item->status != OfflineDownloadStatus::failed) return {};
  return QString::fromStdString(m_item->errorMessage.value_or(""));
}

QString OfflineTitleDownloadViewModel::sizeRow() const {
  if (m_display.bytesTotal <= 0) return {};
  return OfflineDownloadTexts::size(m_display.bytesSoFar, 2) + " / " +
         OfflineDownloadTexts::size(m_display.bytesTotal, 2);
}

void OfflineTitleDownloadViewModel::start() {
  // The mode test limits a start to a title with no job or an expired one.
  if (!m_container || m_busy || m_closed || m_mode != Mode::Start) return;
  startDownload(Self(this));
}

void OfflineTitleDownloadViewModel::pause() {
  // The display's own flag decides, so the action matches what the control last announced.
  if (m_container && m_item && m_display.canPause) {
    startOfflineAction(pauseOfflineDownload(*m_container, *m_item));
  }
}

void OfflineTitleDownloadViewModel::resume() {
  if (m_container && m_item && m_display.canResume) {
    startOfflineAction(resumeOfflineDownload(*m_container, *m_item));
  }
}

void OfflineTitleDownloadViewModel::cancel() {
  // Progress mode covers a failed job too, so this also removes one that has stopped; a saved copy
  // cannot be deleted from here.
  if (m_container && m_item && m_mode == Mode::Progress) {
    startOfflineAction(deleteOfflineDownload(*m_container, *m_item));
  }
}

void OfflineTitleDownloadViewModel::openDownloads() {
  if (m_container && !m_closed)
    m_container->read(frame::appRouterProvider)->push("/offline-downloads");
}

// Only the live redraws stop. The flag and job subscriptions stay, so the mode still follows the
// job, and an enqueue already under way runs on without a message.
void OfflineTitleDownloadViewModel::close() {
  m_closed = true;
  m_liveRedraw.stop();
}

// The pointer is taken by value so that it lives in the coroutine's frame across the waits. A
// QCoro task starts at once, so everything up to the first wait runs inside start() and copies the
// title's fields as they are at the tap; a later input change cannot mix two titles.
QCoro::Task<void> OfflineTitleDownloadViewModel::startDownload(Self self) {
  ProviderContainer* c = self->m_container;
  const bool episode = self->m_episode;
  const std::string label = std::string(episode ? "offline_episode:" : "offline_download:") +
                            std::to_string(static_cast<std::int64_t>(self->m_contentId));
  std::optional<std::string> category;
  // Only a movie hands a category to the gate, and an empty name becomes nullopt rather than a
  // category called "".
  if (!episode && !self->m_categoryName.isEmpty()) category = self->m_categoryName.toStdString();
  data::VodStream stream;
  data::SeriesEpisode item;
  QString started;
  if (episode) {
    item.id = static_cast<std::int64_t>(self->m_contentId);
    item.title = self->m_name.toStdString();
    item.containerExtension = self->m_extension.isEmpty() ? "mp4" : self->m_extension.toStdString();
    item.seasonNumber = self->m_season;
    item.episodeNumber = self->m_number;
    item.movieImage = self->m_poster.toStdString();
    item.seriesId = static_cast<std::int64_t>(self->m_seriesId);
    item.seriesName = self->m_seriesName.toStdString();
    // The success text is built now, because the item is moved into the enqueue below and cannot
    // be read afterwards.
    started =
        QString::fromStdString(item.episodeLabel()) + QString::fromUtf8(" — descărcare pornită");
  } else {
    stream.streamId = static_cast<std::int64_t>(self->m_contentId);
    stream.name = self->m_name.toStdString();
    stream.containerExtension =
        self->m_extension.isEmpty() ? "mp4" : self->m_extension.toStdString();
    stream.streamIcon = self->m_poster.toStdString();
    stream.isAdult = self->m_adult;
    stream.categoryName = category;
    started = QString::fromUtf8("„") + self->m_name + QString::fromUtf8("” — descărcare pornită");
  }
  bool allowed = false;
  try {
    allowed = co_await frame::requestAdultAccess(*c, label, self->m_adult, category,
                                                 frame::GateCaller(self.data()));
  } catch (const std::exception&) {
    allowed = false;  // a gate that cannot read its settings refuses
  }
  // The object may have been destroyed or closed while the gate was open, so the pointer is tested
  // before present() is called through it. In either case nothing is enqueued, even if access was
  // granted.
  if (!allowed || !self || !self->present()) co_return;
  self->m_busy = true;
  emit self->changed();
  std::exception_ptr failure;
  try {
    if (episode) {
      co_await enqueueOfflineEpisode(*c, std::move(item));
    } else {
      co_await enqueueOfflineMovie(*c, std::move(stream));
    }
  } catch (...) {
    // Keeping the exception lets success and failure share the path below, where the pointer must
    // be tested before anything else is touched.
    failure = std::current_exception();
  }
  // By now the enqueue has returned or failed; if the object is gone, only the message and the
  // busy flag are dropped.
  if (!self) co_return;
  if (self->present()) {
    ui::SnackMessages::show(
        failure ? QString::fromStdString(data::UserFacingError::message(failure, "download"))
                : started,
        kMessageShown);
  }
  // Reset outside the present() test, so a closed control that still exists does not stay busy.
  self->m_busy = false;
  emit self->changed();
}

}  // namespace tarvio::offline
