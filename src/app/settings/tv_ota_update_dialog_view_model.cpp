/*
 * Keeps what the update dialog shows: the check result and manifest handed in at construction, and
 * a copy of the appUpdateProvider state that a listener refreshes. The texts and the progress are
 * computed from these on each read, so changed() is enough to refresh them. download() passes the
 * work to the notifier, while later() snoozes the version and then asks for closing through
 * closeRequested(). Both do nothing while a download runs.
 */
#include "settings/tv_ota_update_dialog_view_model.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QCoro/QCoroTask>

#include "frame/common/frame_log.h"
#include "settings/app_update_notifier.h"
#include "settings/app_update_providers.h"
#include "settings/download_progress.h"
#include "support/state/provider_container.h"

namespace tarvio::settings {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

TvOtaUpdateDialogViewModel::TvOtaUpdateDialogViewModel(support::state::ProviderContainer& container,
                                                       UpdateCheckResult result,
                                                       data::AppUpdateManifest manifest,
                                                       QString deviceLabel, QObject* parent)
    : QObject(parent),
      m_container(container),
      m_result(std::move(result)),
      m_manifest(std::move(manifest)),
      m_deviceLabel(std::move(deviceLabel)),
      m_state(container.read(appUpdateProvider)) {
  m_watch = container.listen(appUpdateProvider, [this](const auto&, const AppUpdateState& next) {
    // Stored before the signal, so getters called from a changed() handler already see the new
    // state.
    m_state = next;
    emit changed();
  });
}

// Ends the life first, because a QPointer to this object is cleared only later, in the QObject
// destructor.
TvOtaUpdateDialogViewModel::~TvOtaUpdateDialogViewModel() { m_life.end(); }

QString TvOtaUpdateDialogViewModel::versionLine() const {
  return m_deviceLabel + QStringLiteral(" · ") + text(m_manifest.version);
}

QString TvOtaUpdateDialogViewModel::installedLine() const {
  return QStringLiteral("Instalat: ") + text(m_result.currentVersion);
}

QString TvOtaUpdateDialogViewModel::changelog() const {
  return m_manifest.changelog.empty() ? QStringLiteral("Îmbunătățiri și corecții.")
                                      : text(m_manifest.changelog);
}

double TvOtaUpdateDialogViewModel::progressValue() const {
  // Without a usable total the bar stays at 0, which also avoids dividing by zero.
  if (!progressShown() || m_state.downloadProgress->total < 1) return 0;
  const auto& p = *m_state.downloadProgress;
  // 30 of 120 bytes gives 0.25; 130 of 120 is held at 1.0.
  return std::min(1.0, static_cast<double>(p.received) / static_cast<double>(p.total));
}

QString TvOtaUpdateDialogViewModel::progressText() const {
  return progressShown() ? progressTextOf(*m_state.downloadProgress) : QString();
}

QString TvOtaUpdateDialogViewModel::stateError() const {
  return m_state.error ? text(*m_state.error) : QString();
}

// The check's own error, separate from stateError(): it is hidden during a download and shows
// again afterwards.
QString TvOtaUpdateDialogViewModel::resultError() const {
  return m_result.error && !m_state.isDownloading ? text(*m_result.error) : QString();
}

QString TvOtaUpdateDialogViewModel::progressTextOf(const DownloadProgress& progress) {
  return QString::number(progress.percent()) + QStringLiteral("% · ") +
         text(formatBytes(progress.received)) + QStringLiteral(" / ") +
         text(formatBytes(progress.total));
}

// A running download wins over an error, so a retry does not offer the button text for another
// one.
QString TvOtaUpdateDialogViewModel::downloadLabelOf(const AppUpdateState& state) {
  if (state.isDownloading) return QStringLiteral("Se descarcă…");
  return state.error ? QStringLiteral("Reîncearcă") : QStringLiteral("Descarcă și instalează");
}

void TvOtaUpdateDialogViewModel::download() {
  if (m_state.isDownloading) return;
  // The notifier owns the download: it ends its own failures and outlives the dialog.
  m_container.notifier(appUpdateProvider).downloadAndInstall(m_manifest);
}

void TvOtaUpdateDialogViewModel::later() {
  if (m_state.isDownloading) return;
  // The returned task is dropped on purpose: a QCoro coroutine starts at once and runs on without
  // it.
  snoozeThenClose(Self(this));
}

// Static with a guarded pointer by value, so the coroutine frame holds its own handle and not a
// bare this across the wait.
QCoro::Task<void> TvOtaUpdateDialogViewModel::snoozeThenClose(Self self) {
  const auto life = self->m_life.watch();
  auto& notifier = self->m_container.notifier(appUpdateProvider);
  try {
    auto snoozing = notifier.snoozeUpdateOffer(self->m_manifest.version);
    co_await std::move(snoozing);
  } catch (const std::exception& e) {
    // A failed snooze is only logged; the dialog is still asked to close.
    qCWarning(lcFrameSettings) << "Update offer not snoozed:" << e.what();
  }
  // The dialog may have been destroyed during the wait, so self is not touched before this check.
  if (!life.alive() || !self) co_return;
  emit self->closeRequested();
}

}  // namespace tarvio::settings
