/*
 * Mirrors the app update state into texts and rows for QML, and turns the section's buttons and
 * switches into coroutine steps on the update notifier. State comes back one way: the notifier
 * publishes, onState() copies it and rebuilds the lines, and the actions leave that copy alone.
 * Loading starts once both the container and the window are there, whichever comes last. Each step
 * carries a QPointer and a watch on m_life, because the section can be destroyed during an await,
 * and tests both before it touches a member again.
 */
#include "settings/settings_update_section_view_model.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <QQuickWindow>
#include <QVariant>

#include "frame/common/frame_log.h"
#include "settings/app_update_notifier.h"
#include "settings/app_update_providers.h"
#include "settings/tv_ota_update_dialog.h"
#include "settings/tv_ota_update_dialog_view_model.h"
#include "support/state/provider_container.h"
#include "ui/controls/qml_dialog_maker.h"
#include "ui/controls/qml_trailer_launch_dialog.h"

namespace tarvio::settings {

namespace {

constexpr const char* kRollbackQuestion = "qrc:/Tarvio/Settings/UpdateRollbackConfirmDialog.qml";

// Empty means kCatalogueDelay. It is read when a section begins to load, so a value set after that
// no longer changes that section's timer.
std::optional<std::chrono::milliseconds> g_catalogueDelay;  // UI thread only

// Deleted later: the question may be inside its own signal when its step ends.
struct LaterDelete {
  // A unique_ptr does not call its deleter for null, so no test is needed here.
  void operator()(QObject* object) const { object->deleteLater(); }
};

}  // namespace

SettingsUpdateSectionViewModel::SettingsUpdateSectionViewModel(QObject* parent)
    : ScopedViewModel(parent) {
  m_catalogueTimer.setSingleShot(true);
  // Tested when the timer fires, not when it starts. The timer runs once per section, so a section
  // hidden at that moment skips the catalogue and does not ask again when shown later.
  connect(&m_catalogueTimer, &QTimer::timeout, this, [this] {
    if (!shown() || !m_container) return;
    // Failures leave the previous choices; the notifier swallows them.
    settle(Self(this), m_container->notifier(appUpdateProvider).refreshRollbackCatalog(),
           "rollback catalogue");
  });
}

SettingsUpdateSectionViewModel::~SettingsUpdateSectionViewModel() {
  // Ended first: inside this body a QPointer to the section is still set, as QObject clears it
  // only in its own destructor. A step resumed by the closing below can tell from the watch alone
  // that the section is going.
  m_life.end();
  // Its dialogs go with the section; what they started goes on in the notifier. Their steps end
  // here even when a dialog could no longer close (its window went first).
  if (m_updateDialog) {
    m_updateDialog->closeForGoneOpener();
    // Tested again because the pointer is a QPointer: it reads null if the call above already
    // destroyed the dialog.
    if (m_updateDialog) m_updateDialog->dialogClosed();
  }
  if (m_rollbackQuestion) QMetaObject::invokeMethod(m_rollbackQuestion, "close");
  // Its dialog was made in this section's QML context, which goes with it: the step waiting for
  // the answer is ended here rather than by the dialog's closing.
  if (m_rollbackAnswer) {
    // Queued, so the waiting step resumes in a later turn and finds the section gone. If the
    // answer object is destroyed before then, Qt drops the call.
    QMetaObject::invokeMethod(m_rollbackAnswer, &ui::QmlTrailerLaunchDialog::cancel,
                              Qt::QueuedConnection);
  }
}

void SettingsUpdateSectionViewModel::setCatalogueDelayForTesting(
    std::optional<std::chrono::milliseconds> delay) {
  g_catalogueDelay = delay;
}

QString SettingsUpdateSectionViewModel::deviceLabel() {
#if defined(Q_OS_WIN)
  return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
  return QStringLiteral("macOS");
#else
  return QStringLiteral("Linux");
#endif
}

void SettingsUpdateSectionViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  // Read once by hand so the lines are filled at once; the listener then brings the later changes.
  onState(container.read(appUpdateProvider));
  m_watch = container.listen(appUpdateProvider,
                             [this](const auto&, const AppUpdateState& next) { onState(next); });
  startWhenShown();
}

void SettingsUpdateSectionViewModel::setWindow(QQuickWindow* window) {
  if (m_window == window) return;
  m_window = window;
  emit changed();
  startWhenShown();
}

void SettingsUpdateSectionViewModel::setVisible(bool visible) {
  if (m_visible == visible) return;
  m_visible = visible;
  emit changed();
}

void SettingsUpdateSectionViewModel::startWhenShown() {
  // Visibility is not asked for: a hidden view in a window loads too. m_started is set before the
  // posted turn, so a second call in between cannot queue a second load.
  if (m_started || !m_container || !m_window) return;
  m_started = true;
  // In a later turn, once the page around it has settled.
  QTimer::singleShot(0, this, [self = Self(this)] {
    if (!self) return;
    // settle() returns at the load's first suspension, so the catalogue delay counts from the
    // start of the load and not from its end.
    settle(self, self->m_container->notifier(appUpdateProvider).load(), "load");
    self->m_catalogueTimer.start(g_catalogueDelay.value_or(kCatalogueDelay));
  });
}

void SettingsUpdateSectionViewModel::onState(const AppUpdateState& state) {
  m_state = state;
  m_lines = SettingsUpdateLines::of(state);
  std::vector<UpdateRollbackChoiceRow> rows;
  if (state.rollbackState && m_lines.rollbackAvailable) {
    // Rows keep the order of the choices, because revert() uses the row number as an index into
    // the same list. A choice with version "1.4.2" gives the title "Revert to 1.4.2" with its
    // channel label beside it.
    for (const auto& choice : state.rollbackState->choices) {
      const QString version = QString::fromStdString(choice.version);
      rows.push_back({QStringLiteral("Revert to ") + version,
                      QString::fromStdString(choice.channelLabel()), version});
    }
  }
  m_choices.setRows(std::move(rows));
  emit changed();
}

void SettingsUpdateSectionViewModel::showSnack(const QString& text) {
  m_snack.showFor(text, kSnackTime);
}

// Runs a notifier call to its end and logs a failure instead of letting it escape, since the
// callers drop the returned task. The text in what must outlive the step; the callers pass
// literals.
QCoro::Task<void> SettingsUpdateSectionViewModel::settle(Self self, QCoro::Task<void> step,
                                                         const char* what) {
  ++self->m_stepsInFlight;
  const auto life = self->m_life.watch();
  try {
    co_await std::move(step);
  } catch (const std::exception& e) {
    qCInfo(lcFrameSettings) << "Update section:" << what << "failed:" << e.what();
  }
  // The count is a member, so it is lowered only while the section still exists.
  if (life.alive() && self) --self->m_stepsInFlight;
}

void SettingsUpdateSectionViewModel::checkManual() {
  if (!m_container || m_state.isChecking) return;
  checkManualStep(Self(this));
}

QCoro::Task<void> SettingsUpdateSectionViewModel::checkManualStep(Self self) {
  const auto life = self->m_life.watch();
  auto& container = *self->m_container;
  ++self->m_stepsInFlight;
  std::optional<UpdateCheckResult> result;
  try {
    auto checking = container.notifier(appUpdateProvider).checkForUpdate();
    result = co_await std::move(checking);
  } catch (const std::exception& e) {
    qCInfo(lcFrameSettings) << "Update check failed:" << e.what();
  }
  if (!life.alive() || !self) co_return;
  // Lowered before the test for being shown, so a check that ends behind a hidden page is not
  // counted as running for ever.
  --self->m_stepsInFlight;
  if (!self->shown()) co_return;
  // Still empty when the check threw; the catch above only logs.
  if (!result) {
    // The notifier published the failure's text.
    const auto& error = container.read(appUpdateProvider).error;
    if (error) self->showSnack(QString::fromStdString(*error));
    co_return;
  }
  if (!result->manifest) {
    self->showSnack(SettingsUpdateLines::checkSnack(*result));
    co_return;
  }
  // Copied out before *result is moved into the same call, as arguments are evaluated in no fixed
  // order.
  auto manifest = *result->manifest;
  // The dialog gets the address of m_updateDialog, through which the destructor can close it. This
  // wait is not counted in m_stepsInFlight, and nothing after it touches the section, so no
  // further life test follows.
  auto showing = showTvOtaUpdateDialog(self->m_window, self.data(), container, std::move(*result),
                                       std::move(manifest), deviceLabel(), &self->m_updateDialog);
  co_await std::move(showing);
}

void SettingsUpdateSectionViewModel::setAutoCheck(bool value) {
  if (!m_container) return;
  settle(Self(this), m_container->notifier(appUpdateProvider).setAutoCheck(value), "auto check");
}

void SettingsUpdateSectionViewModel::setAutoDownloadWifi(bool value) {
  if (!m_container) return;
  settle(Self(this), m_container->notifier(appUpdateProvider).setAutoDownloadWifi(value),
         "auto download");
}

void SettingsUpdateSectionViewModel::setChannel(const QString& channel) {
  if (!m_container) return;
  // Saved again and checked also when it is the stored channel already.
  settle(Self(this), m_container->notifier(appUpdateProvider).setChannel(channel.toStdString()),
         "channel");
}

void SettingsUpdateSectionViewModel::revert(int row) {
  // A question that is still open blocks a second one.
  if (!m_container || m_state.isRollingBack || !m_state.rollbackState || m_rollbackQuestion) return;
  const auto& choices = m_state.rollbackState->choices;
  // The row comes from QML and may be older than the current list. With three choices, 0 to 2 pass
  // while -1 and 3 are ignored.
  if (row < 0 || static_cast<std::size_t>(row) >= choices.size()) return;
  confirmRollback(Self(this), choices[static_cast<std::size_t>(row)]);
}

QCoro::Task<void> SettingsUpdateSectionViewModel::confirmRollback(Self self,
                                                                  data::OtaInstallRecord choice) {
  const auto life = self->m_life.watch();
  // The step owns the question, and the member set below only observes it. Null means the dialog
  // could not be made, and the step ends without a message.
  std::unique_ptr<QObject, LaterDelete> question(
      ui::makeQmlDialog(self->m_window, self.data(), kRollbackQuestion).release());
  if (!question) co_return;
  question->setProperty("version", QString::fromStdString(choice.version));
  self->m_rollbackQuestion = question.get();
  // The answer lives in this step, so it still arrives when the section has gone meanwhile; the
  // question gives the focus back where it was.
  ui::QmlTrailerLaunchDialog answer(question.get());
  self->m_rollbackAnswer = &answer;
  const bool yes = co_await answer.ask();
  if (!life.alive() || !self) co_return;
  // Cleared by hand because the object lives until this step ends, so the QPointer would stay set
  // through the whole rollback.
  self->m_rollbackQuestion = nullptr;
  if (!yes || !self->shown()) co_return;
  auto& container = *self->m_container;
  ++self->m_stepsInFlight;
  try {
    auto rolling = container.notifier(appUpdateProvider).rollbackToVersion(choice);
    co_await std::move(rolling);
  } catch (const std::exception& e) {
    qCInfo(lcFrameSettings) << "Rollback failed:" << e.what();
  }
  if (!life.alive() || !self) co_return;
  --self->m_stepsInFlight;
  if (!self->shown()) co_return;
  const auto& error = container.read(appUpdateProvider).error;
  // A published error wins; without one the text names the version, as in "Se instalează 1.4.2…".
  self->showSnack(error && !error->empty()
                      ? QString::fromStdString(*error)
                      : QStringLiteral("Se instalează ") + QString::fromStdString(choice.version) +
                            QStringLiteral("…"));
}

}  // namespace tarvio::settings
