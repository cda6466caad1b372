/*
 * Turns changes in the provider container, the router and the desktop window into signals and
 * global Qt state for the QML side. The constructor reads the router, subscribes, then applies the
 * preferences once; later preference changes and platform palette changes run through the same
 * applyPreferences(). Window state takes a separate path and only starts a push of user data. The
 * destructor takes back what was registered with the application, the window and the router,
 * because their callbacks point at this object.
 */
#include "frame/window/tarvio_app.h"

#include <QCoro/QCoroTask>

#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QQmlEngine>

#include "data/options/stored_text.h"
#include "frame/device/device_info_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/theme_rules.h"
#include "frame/startup/startup_providers.h"
#include "frame/window/app_exit_question.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "ui/qml_app_strings.h"
#include "ui/ui_preferences.h"

namespace tarvio::frame {

namespace {

QString themeText(data::AppThemeId id) {
  return QString::fromUtf8(data::toStored(id).data(),
                           static_cast<qsizetype>(data::toStored(id).size()));
}

// `push` is taken by value, so the function object and its captures live in this coroutine's frame
// until the task ends; the caller's temporary is gone by then.
QCoro::Task<void> pushQuietly(std::function<QCoro::Task<void>()> push) {
  try {
    // Called inside the try, so an exception thrown before there is a task to await is swallowed
    // too.
    auto task = push();
    co_await std::move(task);
  } catch (...) {
    // Sync reports its own failures; going to the background goes on.
  }
}

}  // namespace

TarvioApp::TarvioApp(support::state::ProviderContainer& container, DesktopWindow* window,
                     FrameHooks hooks, QQmlEngine* engine, QObject* parent)
    : QObject(parent),
      m_container(container),
      m_services(container),
      m_window(window),
      m_hooks(std::move(hooks)),
      m_engine(engine) {
  // Kept alive for the whole run.
  m_preload = container.listen(contentCountsPreloadProvider, [](const auto&, const auto&) {});
  m_router = container.read(appRouterProvider);
  m_routerListener = m_router->addListener([this] { emit routeChanged(); });
  m_preferences = container.listen(appPreferencesProvider,
                                   [this](const auto&, const auto&) { applyPreferences(); });
  // An explicit first pass, so theme, locale and control settings are in place when the
  // constructor returns.
  applyPreferences();
  m_device = container.listen(isAndroidTvDeviceProvider,
                              [this](const auto&, const auto&) { emit deviceChanged(); });
  qApp->installEventFilter(this);
  if (m_window) {
    // Taken before the listener is set: for a window already on screen, the default `hidden` would
    // make its first minimise look like paused to paused, and the push would be skipped.
    m_windowState = m_window->state();
    m_window->setStateListener([this](DesktopWindow::State s) { windowStateChanged(s); });
  }
}

TarvioApp::~TarvioApp() {
  qApp->removeEventFilter(this);
  if (m_window) m_window->setStateListener({});
  m_router->removeListener(m_routerListener);
  if (m_translator) QCoreApplication::removeTranslator(m_translator.get());
}

bool TarvioApp::platformIsDark() {
  // Lightness runs from 0 to 255, so 128 splits it in the middle: a window colour of lightness 30
  // is dark, one of 240 is light.
  return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

QString TarvioApp::localeOf(data::AppUiLanguage language) {
  const auto code = data::toStored(language);
  return QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()));
}

QString TarvioApp::themeId() const { return themeText(m_shown); }

void TarvioApp::requestAppExit(QQuickItem* context) {
  // Runs on its own: the question's task outlives this call.
  auto question = std::make_shared<AppExitQuestion>(m_container, nullptr);
  // The lambda captures nothing on purpose: parameters are copied into the coroutine's frame,
  // while captures would die with the temporary lambda at the first suspension. `kept` holds the
  // question until its task is done.
  [](std::shared_ptr<AppExitQuestion> kept, QQuickItem* item) -> QCoro::Task<void> {
    co_await kept->requestAppExit(item);
  }(question, context);
}

// Taken from the preferred theme, not from m_shown, so the light and dark halves do not depend on
// which one is on screen.
QString TarvioApp::lightThemeId() const {
  return themeText(
      ThemeRules::pairOf(m_container.read(appPreferencesProvider).preferences.appTheme).light);
}

QString TarvioApp::darkThemeId() const {
  return themeText(
      ThemeRules::pairOf(m_container.read(appPreferencesProvider).preferences.appTheme).dark);
}

int TarvioApp::themeAnimationMs() const { return ThemeRules::kAnimationMs; }

QString TarvioApp::routeName() const { return QString::fromStdString(m_router->top().name); }
QString TarvioApp::location() const { return QString::fromStdString(m_router->location()); }
QString TarvioApp::routeError() const { return QString::fromStdString(m_router->top().error); }

bool TarvioApp::inShell() const {
  return m_router->top().navigator == support::router::Navigator::shell;
}

bool TarvioApp::tvDevice() const { return deviceFlag(m_container.read(isAndroidTvDeviceProvider)); }

void TarvioApp::goHome() { m_router->goHome(); }

void TarvioApp::pop() { m_router->requestPop(); }

void TarvioApp::applyPreferences() {
  const auto prefs = m_container.read(appPreferencesProvider).preferences;
  const auto shown = ThemeRules::shown(prefs.appTheme, prefs.themeMode, platformIsDark());
  // An empty m_localeName marks the first pass, so themeChanged goes out even when the chosen
  // theme equals the initial value of m_shown. This test has to stay before applyLocale(), which
  // fills the name.
  if (shown != m_shown || m_localeName.isEmpty()) {
    m_shown = shown;
    emit themeChanged();
  }
  applyLocale(prefs.uiLanguage);
  // The shared controls draw the stored focus ring and scroll as stored.
  auto* controls = ui::UiPreferences::instance();
  controls->setFocusHighlight(prefs.focusHighlight);
  controls->setFastScrollEnabled(prefs.fastScrollEnabled);
}

void TarvioApp::applyLocale(data::AppUiLanguage language) {
  const QString name = localeOf(language);
  // Every preference or palette change gets here; without this return each would reload the
  // translator and retranslate the QML.
  if (name == m_localeName) return;
  m_localeName = name;
  QLocale::setDefault(QLocale(name));
  // The old translator is uninstalled before the next line frees it.
  if (m_translator) QCoreApplication::removeTranslator(m_translator.get());
  m_translator = std::make_unique<QTranslator>();
  // When no Qt translation is found, nothing is installed and Qt's own texts stay untranslated;
  // the rest of the switch still goes on.
  if (m_translator->load("qtbase_" + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(m_translator.get());
  }
  // The interface texts of every QML view follow the stored language too.
  ui::QmlAppStrings::instance()->setLanguage(language);
  // Bindings are evaluated again here, so the translator and the string language must already be
  // the new ones.
  if (m_engine) m_engine->retranslate();
  emit localeChanged();
}

void TarvioApp::windowStateChanged(DesktopWindow::State state) {
  // Paused: the window was shown and is now minimised or hidden (not before its first show).
  auto paused = [](DesktopWindow::State s) {
    return s == DesktopWindow::State::minimized || s == DesktopWindow::State::hidden;
  };
  const bool wasPaused = paused(m_windowState);
  m_windowState = state;
  // Pushes only on the step from not paused to paused: normal to minimised pushes, minimised to
  // hidden does not.
  if (!paused(state) || wasPaused) return;
  if (m_hooks.pushOnPause) {
    // The hook is copied into the lambda, but the container is held by reference and must outlive
    // the push.
    pushQuietly([push = m_hooks.pushOnPause, &container = m_container] {
      return push(container);
    });  // not awaited
  }
}

bool TarvioApp::eventFilter(QObject* watched, QEvent* event) {
  // A filter on qApp sees the events of other objects too; the test on `watched` leaves only the
  // application's own. Handing on to the base lets the event continue.
  if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) applyPreferences();
  return QObject::eventFilter(watched, event);
}

}  // namespace tarvio::frame
