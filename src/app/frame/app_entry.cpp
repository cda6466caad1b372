#include "frame/app_entry.h"

#include <chrono>
#include <clocale>
#include <stdexcept>

#include <QCoro/QCoroTimer>

#include <QCoreApplication>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "data/local/database_helper.h"
#include "data/local/ota_rollback_dao.h"
#include "frame/common/service_providers.h"
#include "frame/device/focus_sound_provider.h"
#include "frame/device/screen_wake_provider.h"
#include "frame/playback/shell_stop_slots.h"
#include "frame/startup/startup_bootstrap.h"
#include "playback/global_playback_gate.h"
#include "playback/playback_connection_registry.h"
#include "playback/playback_delays_end.h"
#ifdef TARVIO_SCREEN_SAVER_DBUS
#include "support/device/dbus_screen_saver_hold.h"
#endif
#include "ui/images/picture_loader.h"
#include "ui/qml_app_strings.h"
#include "ui/sound/window_focus_sound.h"

namespace tarvio::frame {

namespace {

// The start-up run reads the hooks from the container; the caller's overrides come last and win.
std::vector<support::state::ProviderOverride> withHooks(
    const FrameHooks& hooks, std::vector<support::state::ProviderOverride> overrides) {
  std::vector<support::state::ProviderOverride> all{frameHooksProvider.overrideWithValue(hooks)};
  for (auto& o : overrides) all.push_back(std::move(o));
  return all;
}

QString folderOf(const data::DatabaseHelper& database) {
  const QString path = database.path();
  return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

// Longer than the polls of a player's start and its retries.
constexpr std::chrono::milliseconds kLeftoverSteps{400};

// At exit, before the window goes: every player stops, and the steps still waiting on one (a
// preview's start polling its player) get a moment to see it gone and end, so none is left
// suspended once the event loop has returned.
QCoro::Task<void> endPlayback() {
  co_await playback::GlobalPlaybackGate::instance().stopAll();
  co_await playback::PlaybackConnectionRegistry::releaseAll();
  // Their waits seconds long (a preview's sound checks) end now, not after the event loop.
  playback::endTimerDelays();
  co_await QCoro::sleepFor(kLeftoverSteps);
}

QCoro::Task<void> stopRadio(support::state::ProviderContainer& container) {
  const StopAction stop = container.read(radioStopActionProvider);
  co_await stop();
}

}  // namespace

AppEntry::AppEntry(QQmlEngine& engine, DesktopWindow& window, QStringList arguments,
                   FrameHooks hooks, std::vector<support::state::ProviderOverride> overrides,
                   AppExit::Quit quit)
    : m_engine(engine),
      m_window(window),
      m_arguments(std::move(arguments)),
      m_hooks(std::move(hooks)),
      m_quit(std::move(quit)),
      m_container(std::make_unique<support::state::ProviderContainer>(
          withHooks(m_hooks, std::move(overrides)))) {
  ui::PictureLoader::installOn(m_engine, ui::PictureLoader::programLoader());
}

AppEntry::~AppEntry() {
  // The hold gives back what it holds while the event loop and the bus are still there; the
  // gate outlives the container that owns the service.
  if (m_screenWake) {
    m_screenWake->setHold(nullptr);
    playback::GlobalPlaybackGate::instance().setScreenWake(nullptr);
  }
  m_pinDialogs.reset();
  delete m_root;
  m_storageProblem.reset();
  m_app.reset();
  m_exit.reset();
  if (m_radioSlot) playback::GlobalPlaybackGate::instance().setRadioStopCallback({});
}

QCoro::Task<void> AppEntry::start() {
  // libmpv and our number formatting need it; Qt resets it when the application starts.
  std::setlocale(LC_NUMERIC, "C");
  m_screenWake = m_container->read(screenWakeServiceProvider);
  playback::GlobalPlaybackGate::instance().setScreenWake(m_screenWake.get());
#ifdef TARVIO_SCREEN_SAVER_DBUS
  // Only a session the desktop announced: an unset address would have libdbus launch a bus.
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
    m_screenWake->setHold(std::make_unique<support::device::DbusScreenSaverHold>(
        QDBusConnection::sessionBus(), QString::fromUtf8(TarvioApp::kTitle),
        QStringLiteral("Playing video")));
  }
#endif
  auto database = m_container->read(databaseHelperProvider);
  std::optional<data::StorageProblem> problem;
  try {
    auto db = co_await database->database();
    problem = data::StorageProblem::ofOpened(folderOf(*database), *db);
  } catch (...) {
    problem = data::StorageProblem::ofFailedOpen(folderOf(*database), std::current_exception());
  }
  mark("database open");

  m_window.setSize(kWindowSize);
  m_window.setMinimumSize(kMinimumSize);
  m_window.center();
  m_window.setTitle(QString::fromUtf8(TarvioApp::kTitle));
  m_window.setTitleBarHidden(true);
  if (problem) {
    // Nothing else starts: no step may write to a folder that cannot keep what it writes.
    qWarning().noquote() << "Start: the data folder cannot keep the database:" << problem->folder;
    if (!showStorageProblem(*problem)) throw std::runtime_error("the storage page did not load");
    co_return;
  }

  if (m_hooks.attachUserSync) m_hooks.attachUserSync(*m_container);
  // libmpv is the one video engine, so the download notifications always start.
  if (m_hooks.initializeDownloadNotifications)
    m_hooks.initializeDownloadNotifications(*m_container);
  if (m_hooks.onColdStart) {
    auto counted = m_hooks.onColdStart();
    co_await std::move(counted);
  } else {
    data::OtaRollbackDao rollback(*database);
    co_await rollback.consumePendingCleanBoot();
  }
  mark("cold start counted");

  // Another player's claim silences the radio, whichever page is showing (the live player opens
  // outside the shell).
  playback::GlobalPlaybackGate::instance().setRadioStopCallback(
      [container = m_container.get()] { return stopRadio(*container); });
  m_radioSlot = true;
  AppExit::Save pushOnPause;
  if (m_hooks.pushOnPause) {
    pushOnPause = [push = m_hooks.pushOnPause, container = m_container.get()] {
      return push(*container);
    };
  }
  m_exit = std::make_unique<AppExit>(m_window, database.get(), std::move(pushOnPause), m_quit);
  m_exit->registerSave(&endPlayback);
  m_window.setCloseRequestListener([this] { m_exit->exitApplication(); });
  m_app = std::make_unique<TarvioApp>(*m_container, &m_window, m_hooks, &m_engine);
  mark("root application made");
  // The window's controls play the container's focus sounds, which end with the container.
  ui::WindowFocusSound::attach(m_window.quickWindow(), m_container->read(uiFocusSoundProvider));
  if (!loadRoot()) throw std::runtime_error("the root application did not load");
  mark("root component made");
  // The splash page runs the start-up, whose session restore moves the router on.
  m_window.showWhenReady();
}

void AppEntry::mark(const char* step) const {
  if (m_hooks.markStart) m_hooks.markStart(step);
}

bool AppEntry::showStorageProblem(const data::StorageProblem& problem) {
  m_storageProblem =
      std::make_unique<StorageProblemViewModel>(problem, ui::QmlAppStrings::instance()->strings());
  const auto leave = [this] {
    if (m_leaving) return;
    m_leaving = true;
    closeStorageProblem();
  };
  QObject::connect(m_storageProblem.get(), &StorageProblemViewModel::closeRequested,
                   m_storageProblem.get(), leave);
  m_window.setCloseRequestListener(leave);
  QQmlComponent component(&m_engine, QUrl(QString::fromUtf8(kStorageProblemQml)));
  if (!attachRoot(component, {{"model", QVariant::fromValue(m_storageProblem.get())}})) {
    return false;
  }
  m_window.showWhenReady();
  return true;
}

QCoro::Task<void> AppEntry::closeStorageProblem() {
  co_await m_window.destroy();
  // The program did not run.
  if (m_quit) {
    m_quit(1);
  } else {
    QCoreApplication::exit(1);
  }
}

bool AppEntry::loadRoot() {
  QQmlComponent component(&m_engine, QUrl(QString::fromUtf8(kRootQml)));
  if (!attachRoot(component, {{"app", QVariant::fromValue(m_app.get())}})) return false;
  m_pinDialogs = std::make_unique<ui::QmlPinEntryPresenter>(m_root);
  return true;
}

bool AppEntry::attachRoot(QQmlComponent& component, const QVariantMap& properties) {
  QObject* made = component.createWithInitialProperties(properties);
  m_root = qobject_cast<QQuickItem*>(made);
  if (!m_root) {
    delete made;
    qWarning().noquote() << "root application did not load:" << component.errorString();
    return false;
  }
  QQuickItem* content = m_window.quickWindow()->contentItem();
  m_root->setParentItem(content);  // not its QObject parent: the entry deletes it
  m_root->setSize(content->size());
  QObject::connect(content, &QQuickItem::widthChanged, m_root,
                   [this, content] { m_root->setWidth(content->width()); });
  QObject::connect(content, &QQuickItem::heightChanged, m_root,
                   [this, content] { m_root->setHeight(content->height()); });
  return true;
}

}  // namespace tarvio::frame
