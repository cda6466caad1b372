/*
 * Feeds the title bar from three sources: the router's location, the user's preferences and the
 * window's state. Router and preference changes go through refresh, which rebuilds the chips and
 * emits changed; a window state change emits changed alone. The sources are attached either by the
 * constructor that takes them or later through setApp, and until then the chips use defaults and
 * the commands do nothing.
 */
#include "shell/desktop_window_title_bar_view_model.h"

#include <array>

#include <QQuickWindow>

#include "frame/desktop_window.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/window/tarvio_app.h"
#include "shell/home_nav_card_kind.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "ui/strings/app_strings.h"

namespace tarvio::shell {

DesktopWindowTitleBarViewModel::DesktopWindowTitleBarViewModel(QObject* parent) : QObject(parent) {
  m_chips.setRows(chips());
}

DesktopWindowTitleBarViewModel::DesktopWindowTitleBarViewModel(
    support::state::ProviderContainer& container, frame::DesktopWindow* window, QObject* parent)
    : QObject(parent) {
  // Attach first: the chips read the language and location from what it sets.
  attach(&container, window);
  m_chips.setRows(chips());
}

DesktopWindowTitleBarViewModel::~DesktopWindowTitleBarViewModel() {
  // The listener captures this object, so it must be gone from the router before the object is.
  if (m_router) m_router->removeListener(m_routerListener);
}

void DesktopWindowTitleBarViewModel::setApp(frame::TarvioApp* app) {
  if (m_app == app) return;
  m_app = app;
  // Attaches only while there is no container, so sources given to the constructor or by an
  // earlier app stay in use, even after the app is set to null.
  if (app && !m_container) attach(&app->services()->container(), app->window());
  refresh();
}

void DesktopWindowTitleBarViewModel::attach(support::state::ProviderContainer* container,
                                            frame::DesktopWindow* window) {
  m_container = container;
  m_window = window;
  if (m_window && m_window->quickWindow()) {
    m_quickWindow = m_window->quickWindow();
    // Having this object as receiver lets Qt drop the connection when it is destroyed, unlike the
    // router's listener.
    connect(m_quickWindow, &QWindow::windowStateChanged, this,
            &DesktopWindowTitleBarViewModel::changed);
  }
  // The window is wired up before this check, so the window commands work without a container.
  if (!m_container) return;
  m_router = m_container->read(frame::appRouterProvider);
  m_routerListener = m_router->addListener([this] { refresh(); });
  // The result is kept in a member to hold on to the subscription.
  m_preferences = m_container->listen(frame::appPreferencesProvider,
                                      [this](const auto&, const auto&) { refresh(); });
}

QString DesktopWindowTitleBarViewModel::title() const {
  return QString::fromUtf8(frame::TarvioApp::kTitle);
}

void DesktopWindowTitleBarViewModel::refresh() {
  m_chips.setRows(chips());
  emit changed();
}

std::vector<DesktopTitleChip> DesktopWindowTitleBarViewModel::chips() const {
  // Without a container the labels fall back to Romanian.
  const auto language =
      m_container ? m_container->read(frame::appPreferencesProvider).preferences.uiLanguage
                  : data::AppUiLanguage::romanian;
  const ui::AppStrings s(language);
  const std::string location = m_router ? m_router->location() : std::string();
  struct Chip {
    QString label;
    const char* path;
    HomeNavCardKind kind;
  };
  const std::array<Chip, 5> rows{{
      {QStringLiteral("Live"), "/live", HomeNavCardKind::liveTv},
      {s.movies(), "/movies", HomeNavCardKind::movies},
      {s.series(), "/series", HomeNavCardKind::series},
      {s.radio(), "/radio", HomeNavCardKind::radio},
      {s.isRo() ? QStringLiteral("Arhiva TV") : s.replayTv(), "/replay", HomeNavCardKind::replayTv},
  }};
  std::vector<DesktopTitleChip> out;
  for (const auto& row : rows) {
    // The search is pinned to position 0, so it is a prefix test: "/movies/42" lights the
    // "/movies" chip. Without a router the location is empty and no chip is active.
    out.push_back({.label = row.label,
                   .path = QString::fromUtf8(row.path),
                   .accent = homeNavAccent(&row.kind),
                   .active = location.rfind(row.path, 0) == 0});
  }
  return out;
}

bool DesktopWindowTitleBarViewModel::maximized() const {
  return m_window && m_window->state() == frame::DesktopWindow::State::maximized;
}

void DesktopWindowTitleBarViewModel::go(const QString& path) {
  if (m_router) m_router->go(path.toStdString());
}

void DesktopWindowTitleBarViewModel::toggleMinimized() {
  if (!m_window) return;
  if (m_window->state() == frame::DesktopWindow::State::minimized) {
    m_window->restore();
  } else {
    m_window->minimize();
  }
}

void DesktopWindowTitleBarViewModel::toggleMaximized() {
  if (!m_window) return;
  // Both toggles ask the window for its current state instead of keeping a flag, so they stay
  // right when the system changes it.
  if (maximized()) {
    m_window->restore();
  } else {
    m_window->maximize();
  }
  refresh();
}

void DesktopWindowTitleBarViewModel::close() {
  // Goes through the Qt window's own close, so its closing handlers still run and can refuse.
  if (m_window && m_window->quickWindow()) m_window->quickWindow()->close();
}

void DesktopWindowTitleBarViewModel::startMove() {
  if (m_window) m_window->startDragging();
}

}  // namespace tarvio::shell
