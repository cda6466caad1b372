/*
 * Turns the router's location, the window width, the preferences and the device flags into what
 * the shell shows: rail rows, layout, selected entry and a short message. Choices and keys mostly
 * end in a router call; the router's listener then leads back into routeChanged, which remembers
 * the tab and tells QML to read again. The services may come after construction. Until attach has
 * run, the getters use fallback values and go does nothing.
 */
#include "shell/main_shell_view_model.h"

#include <QCoro/QCoroTask>

#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

#include "frame/catalogue/frame_catalogue_reload_host.h"
#include "frame/common/background_load.h"
#include "frame/device/device_info_providers.h"
#include "frame/device/screen_wake_provider.h"
#include "frame/home/cinema_shell_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "playback/vod_playback_prefetch_service.h"
#include "shell/home_nav_card_kind.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "ui/controls/snack_messages.h"
#include "ui/focus/tv_browse_focus_registry.h"
#include "ui/focus/tv_home_focus_registry.h"
#include "ui/focus/tv_layout_rules.h"
#include "ui/focus/tv_shell_back_registration.h"
#include "ui/focus/tv_shell_hooks.h"
#include "ui/keys/player_back_guard.h"
#include "ui/strings/app_strings.h"

namespace tarvio::shell {

namespace {

TvSideRailTab plain(QString path, QString label, QString icon) {
  TvSideRailTab tab;
  tab.path = std::move(path);
  tab.label = std::move(label);
  tab.icon = std::move(icon);
  return tab;
}

TvSideRailTab accented(QString path, QString label, QString icon, const HomeNavCardKind* kind) {
  TvSideRailTab tab = plain(std::move(path), std::move(label), std::move(icon));
  tab.accent = homeNavAccent(kind);
  return tab;
}

TvSideRailTab utility(QString path, QString label, QString icon) {
  TvSideRailTab tab = plain(std::move(path), std::move(label), std::move(icon));
  tab.utility = true;
  return tab;
}

// A failed reload ends here, logged by the caller: no snack follows it.
QCoro::Task<void> reloadThenReport(support::state::ProviderContainer& container,
                                   std::function<void(bool)> done) {
  co_await frame::reloadAllCatalogLists(container);
  done(true);
}

// Used for presses and releases alike, so contentKey treats both halves of a Back key the same
// way.
bool isBackKey(int key) {
  return key == Qt::Key_Escape || key == Qt::Key_Back || key == Qt::Key_Backspace ||
         key == Qt::Key_Exit;
}

}  // namespace

MainShellViewModel::MainShellViewModel(QObject* parent) : ScopedViewModel(parent) { setUp(); }

MainShellViewModel::MainShellViewModel(support::state::ProviderContainer& container,
                                       QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container) {
  // m_container is already set by the initialiser list, so the first rows are built in the stored
  // language.
  setUp();
  attach();
}

void MainShellViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  attach();
}

// Ends m_alive first, so late callbacks that hold a watch stop before they touch this object. The
// router listener, the snack presenter and the shell hooks all capture this and live outside it,
// so they have to be taken back here. Without a container attach has not run, and there is no more
// to undo.
MainShellViewModel::~MainShellViewModel() {
  m_alive.end();
  if (m_router) m_router->removeListener(m_routerListener);
  if (!m_container) return;
  ui::SnackMessages::setPresenter({});
  ui::TvShellHooks::clear();
  m_screenWake->setBrowseAwake(false);  // not awaited
}

void MainShellViewModel::showSnack(const QString& text, std::chrono::milliseconds shown) {
  m_snackText = text;
  const int generation = ++m_snackGeneration;
  emit snackChanged();
  // Each message starts its own timer, and the generation tells them apart. If a second message
  // comes before the first one's time is up, the first timer holds 1, finds 2 and leaves the newer
  // text alone. Passing this as the context drops the timer when the shell is destroyed.
  QTimer::singleShot(shown, this, [this, generation] {
    if (generation != m_snackGeneration) return;  // a newer message is showing
    m_snackText.clear();
    emit snackChanged();
  });
}

void MainShellViewModel::bindHooks() {
  ui::SnackMessages::setPresenter(
      [this](const QString& text, std::chrono::milliseconds shown) { showSnack(text, shown); });
  ui::TvShellHooks::shellFocusMainNavigation = [this] { focusMainNavigation(); };
  ui::TvShellHooks::shellToggleDesktopSidebar = [this] { toggleDesktopSidebar(); };
  ui::TvShellHooks::shellGoHome = [this] { go(QStringLiteral("/home")); };
  ui::TvShellHooks::shellIsWideLayout = [this] { return wide(); };
}

void MainShellViewModel::setUp() {
  // Every other kind of playback cancels a pending movie prefetch from now on.
  playback::registerVodPlaybackPrefetchStopCallback();
  // Without a container this uses the fallback language and leaves out the downloads row, so both
  // models have rows before the services come.
  updateTabs();
}

void MainShellViewModel::attach() {
  if (!m_container) return;
  m_screenWake = m_container->read(frame::screenWakeServiceProvider);
  m_router = m_container->read(frame::appRouterProvider);
  m_routerListener = m_router->addListener([this] { routeChanged(); });
  m_preferences = m_container->listen(
      frame::appPreferencesProvider, [this](const auto& previous, const auto& next) {
        // The remembered shell path is kept in the same preferences, so saving it must not rebuild
        // the rows; a language change must.
        if (!previous || previous->preferences.uiLanguage != next.preferences.uiLanguage) {
          updateTabs();
        }
      });
  // The downloads row shows once the device check says the feature is there (the start-up may
  // have read it before the shell came).
  m_offlineFeature = m_container->listen(
      frame::offlineDownloadFeatureEnabledProvider,
      [this](const auto&, const auto& next) {
        setOfflineDownloadsEnabled(frame::deviceFlag(next));
      },
      true);
  // The version gates of the looks: each is off until it has loaded.
  const auto gate = [this](const auto& provider, bool MainShellViewModel::*flag) {
    return m_container->listen(
        provider,
        [this, flag](const auto&, const auto& next) {
          // The member pointer lets one lambda serve both gates. layoutChanged is the notifier of
          // both flags, and the cinema backdrop also changes the overlay width.
          this->*flag = frame::deviceFlag(next);
          emit layoutChanged();
        },
        true);
  };
  m_cosmicShellGate =
      gate(frame::cosmicShellBackdropEnabledProvider, &MainShellViewModel::m_cosmicShell);
  m_cinemaBackdropGate =
      gate(frame::cinemaBackdropEnabledProvider, &MainShellViewModel::m_cinemaBackdrop);
  // A reload set through setReloadAllLists before the services came is kept.
  if (!m_reload) {
    m_reload = [this](std::function<void(bool)> done) {
      frame::startBackgroundLoad(reloadThenReport(*m_container, std::move(done)), m_life.watch(),
                                 "reload of all lists");
    };
  }
  // Records and saves the starting page here, because routeChanged saves a path just when it
  // differs from the last one.
  m_lastPath = path();
  persist(m_lastPath);
  bindHooks();
  m_screenWake->setBrowseAwake(wide());  // not awaited
}

std::vector<TvSideRailTab> MainShellViewModel::railTabs(data::AppUiLanguage language,
                                                        bool offlineDownloads) {
  const ui::AppStrings s(language);
  constexpr auto kLiveTv = HomeNavCardKind::liveTv;
  constexpr auto kMovies = HomeNavCardKind::movies;
  constexpr auto kSeries = HomeNavCardKind::series;
  constexpr auto kSport = HomeNavCardKind::sport;
  constexpr auto kRadio = HomeNavCardKind::radio;
  constexpr auto kReplayTv = HomeNavCardKind::replayTv;
  std::vector<TvSideRailTab> tabs{
      accented("/home", s.home(), "home", nullptr),
      accented("/live", s.liveTv(), "live_tv", &kLiveTv),
      accented("/movies", s.movies(), "movie", &kMovies),
      accented("/series", s.series(), "tv", &kSeries),
      accented("/sport", s.sport(), "sports_soccer", &kSport),
      accented("/radio", s.radio(), "radio", &kRadio),
      accented("/replay", s.replayTv(), "replay", &kReplayTv),
  };
  // Rows 4 and 5 are sport and radio by position, so a destination inserted above them means these
  // indexes must move too.
  tabs[4].imageAsset = QStringLiteral("assets/ui/rail/sport_ball.png");
  tabs[4].spinImage = true;
  tabs[5].imageAsset = QStringLiteral("assets/ui/rail/radio_vintage.png");
  tabs[5].pulseImage = true;
  if (offlineDownloads) {
    auto downloads = utility("/offline-downloads", s.downloads(), "download_for_offline");
    // The divider belongs to the downloads row and so comes and goes with it. The row also moves
    // all later ones down: search is at 7 without it and at 8 with it.
    downloads.dividerBefore = true;
    tabs.push_back(downloads);
  }
  tabs.push_back(utility("/search", s.globalSearch(), "search"));
  tabs.push_back(utility("/route", s.routeSelector(), "alt_route"));
  tabs.push_back(utility("/settings", s.settings(), "settings"));
  tabs.push_back(utility("/diagnostics", s.diagnostics(), "memory"));
  tabs.push_back(utility("/settings?section=updates", s.updates(), "system_update"));
  // The empty path means there is nowhere to go: selectRail runs the reload for an action row, and
  // indexFromLocation skips it.
  auto reload = utility("", s.reloadLists(), "refresh");
  reload.action = true;
  tabs.push_back(reload);
  tabs.push_back(utility("/profile", s.account(), "person"));
  return tabs;
}

// The indexes differ from the rail's: search is 4 here. An index therefore has to be used with the
// table it came from.
std::vector<TvSideRailTab> MainShellViewModel::narrowTabs(data::AppUiLanguage language) {
  const ui::AppStrings s(language);
  return {plain("/home", s.home(), "home"),
          plain("/live", s.liveTv(), "live_tv"),
          plain("/movies", s.movies(), "movie"),
          plain("/series", s.series(), "tv"),
          plain("/search", s.globalSearch(), "search"),
          plain("/settings", s.settings(), "settings")};
}

TvSideRailTab MainShellViewModel::exitTab(data::AppUiLanguage language) {
  TvSideRailTab tab = plain("", ui::AppStrings(language).exitApp(), "logout");
  tab.exit = true;
  return tab;
}

// Width 1000 gives the extended rail and 184 + 1 = 185, or 184 with the cinema backdrop. Width 800
// gives the compact rail and 81, as does 1000 on an immersive page with the sidebar shown. Both
// limits are inclusive, so 720 is already wide.
MainShellViewModel::Layout MainShellViewModel::layoutFor(double width, bool immersive,
                                                         bool sidebarShown, bool cinemaBackdrop) {
  const bool wide = width >= kWideFrom;
  // On an immersive page the rail that slides in is always the compact one.
  const bool extended = wide && width >= kLabelsFrom && !(immersive && sidebarShown);
  return {wide, extended, (extended ? kExtendedWidth : kCompactWidth) + (cinemaBackdrop ? 0 : 1)};
}

int MainShellViewModel::indexFromLocation(const QString& location,
                                          const std::vector<TvSideRailTab>& tabs) {
  const qsizetype q = location.indexOf(QLatin1Char('?'));
  const QString path = q < 0 ? location : location.left(q);
  const QUrlQuery query(q < 0 ? QString() : location.mid(q + 1));
  // Settings and updates share a path and differ in the query, so the updates row is looked for
  // first. The narrow table has no such row, and the search goes on below to plain settings.
  if (path == QLatin1String("/settings") &&
      query.queryItemValue(QStringLiteral("section")) == QLatin1String("updates")) {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      if (tabs[i].path.contains(QLatin1String("section=updates"))) return static_cast<int>(i);
    }
  }
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const auto& tab = tabs[i];
    // Rows with a query are passed over because the path compared here has had its query cut off.
    if (tab.exit || tab.action || tab.path.isEmpty() || tab.path.contains(QLatin1Char('?'))) {
      continue;
    }
    if (tab.path == path) return static_cast<int>(i);
  }
  // A location without a row, such as /radio in the narrow table, selects the first entry.
  return 0;
}

QString MainShellViewModel::rememberedPath(const QString& path) {
  static const QStringList kKept{"/home",    "/live",  "/replay",   "/movies", "/series",
                                 "/profile", "/route", "/settings", "/search"};
  // The match is exact. For /sport or /radio the result is empty, which persist takes as nothing
  // to save, so the earlier remembered tab stays.
  return kKept.contains(path) ? path : QString();
}

// Before attach there is no wake service to tell; attach sends the state for the width known by
// then.
void MainShellViewModel::setWidth(double width) {
  if (width == m_width) return;
  m_width = width;
  // A wide shell keeps the screen on while browsing.
  if (m_screenWake) m_screenWake->setBrowseAwake(wide());  // not awaited
  emit layoutChanged();
}

MainShellViewModel::Layout MainShellViewModel::layout() const {
  // Worked out anew on each read, with nothing cached, so a change of width, path, sidebar or
  // backdrop has to emit layoutChanged.
  return layoutFor(m_width, ui::isImmersiveBrowsePath(path()), m_sidebarShown, m_cinemaBackdrop);
}

data::AppUiLanguage MainShellViewModel::language() const {
  return m_container ? m_container->read(frame::appPreferencesProvider).preferences.uiLanguage
                     : data::AppUiLanguage::romanian;
}

QString MainShellViewModel::location() const {
  return m_router ? QString::fromStdString(m_router->location()) : QStringLiteral("/home");
}

QString MainShellViewModel::path() const {
  const QString l = location();
  const qsizetype q = l.indexOf(QLatin1Char('?'));
  return q < 0 ? l : l.left(q);
}

std::vector<TvSideRailTab> MainShellViewModel::currentTabs() const {
  return wide() ? railTabs(language(), m_offline) : narrowTabs(language());
}

void MainShellViewModel::updateTabs() {
  // Both models are filled whatever the width, so crossing the wide limit needs no rebuild.
  m_tabs.setRows(railTabs(language(), m_offline));
  m_narrowTabs.setRows(narrowTabs(language()));
  emit tabsChanged();
}

int MainShellViewModel::selectedIndex() const {
  return indexFromLocation(location(), currentTabs());
}

void MainShellViewModel::setOfflineDownloadsEnabled(bool enabled) {
  if (enabled == m_offline) return;
  m_offline = enabled;
  updateTabs();
  // The location is the same, but the rows below the downloads entry have shifted, so QML must
  // read selectedIndex again.
  emit locationChanged();
}

void MainShellViewModel::setReloadAllLists(std::function<void(std::function<void(bool)>)> reload) {
  m_reload = std::move(reload);
}

void MainShellViewModel::go(const QString& location) {
  if (m_router) m_router->go(location.toStdString());
}

void MainShellViewModel::persist(const QString& path) {
  const QString kept = rememberedPath(path);
  if (kept.isEmpty() || !m_container) return;
  const auto& prefs = m_container->read(frame::appPreferencesProvider).preferences;
  // Skips the write when the path is already stored, since selectRail and routeChanged can both
  // ask to save the same tab.
  if (prefs.lastShellPath == kept.toStdString()) return;
  frame::startBackgroundLoad(
      m_container->notifier(frame::appPreferencesProvider).setLastShellPath(kept.toStdString()),
      m_life.watch(), "remembered shell path");
}

void MainShellViewModel::setSidebar(bool shown) {
  if (shown == m_sidebarShown) return;
  m_sidebarShown = shown;
  emit layoutChanged();
}

void MainShellViewModel::routeChanged() {
  const QString now = path();
  // The path has no query, so going from /settings to its updates section saves nothing and leaves
  // the sidebar as it is. The signals below are still sent, because the selected row differs.
  if (now != m_lastPath) {
    m_lastPath = now;
    // Remember the tab whose path the location begins with.
    for (const auto& tab : currentTabs()) {
      // A detail page counts for its tab: /movies/42 begins with /movies, so /movies is passed on.
      // The first matching row wins.
      if (!tab.path.isEmpty() && now.startsWith(tab.path)) {
        persist(tab.path);
        break;
      }
    }
    if (ui::isImmersiveBrowsePath(now)) setSidebar(false);
  }
  emit locationChanged();
  emit layoutChanged();
}

void MainShellViewModel::selectRail(int index) {
  // Built from the same language and offline flag as the model QML shows, so the index means the
  // same row.
  const auto tabs = railTabs(language(), m_offline);
  if (index < 0 || index >= static_cast<int>(tabs.size())) return;
  const auto& tab = tabs[static_cast<std::size_t>(index)];
  if (tab.action) {
    if (!m_reload) return;
    const support::LifeToken::Watch alive = m_alive.watch();
    m_reload([this, alive](bool ok) {
      // The reload may finish after the shell is gone, so the watch is tested before anything
      // reached through this.
      if (!alive.alive() || !ok) return;
      showSnack(ui::AppStrings(language()).reloadLists(), std::chrono::milliseconds(kSnackMs));
    });
    return;
  }
  setSidebar(false);
  const qsizetype q = tab.path.indexOf(QLatin1Char('?'));
  // The query is cut off because the remembered paths have none: the updates entry is saved as
  // /settings, while the router still gets the full path.
  persist(q < 0 ? tab.path : tab.path.left(q));
  go(tab.path);
}

void MainShellViewModel::selectNarrow(int index) {
  const auto tabs = narrowTabs(language());
  if (index < 0 || index >= static_cast<int>(tabs.size())) return;
  // Saves nothing itself; routeChanged does that once the router reports the new path.
  go(tabs[static_cast<std::size_t>(index)].path);
}

void MainShellViewModel::focusMainNavigation() {
  // Shows the rail before QML is asked to put the focus on one of its entries.
  setSidebar(true);
  emit railFocusRequested(selectedIndex());
  // The home pauses its previews while the rail has the focus.
  if (path() == QLatin1String("/home")) ui::TvHomeFocusRegistry::notifyEnterSidebar();
}

void MainShellViewModel::focusContent() {
  if (ui::isImmersiveBrowsePath(path())) setSidebar(false);
  emit contentFocusRequested();
  if (path() == QLatin1String("/home")) {
    ui::TvHomeFocusRegistry::notifyLeaveSidebar();
    const support::LifeToken::Watch alive = m_alive.watch();
    // Waits for the next turn of the event loop, so the handlers of contentFocusRequested have run
    // before the home page is asked to take the focus.
    QTimer::singleShot(0, this, [alive] {
      if (alive.alive()) ui::TvHomeFocusRegistry::requestPrimary();
    });
  } else {
    // A browse screen takes the focus into its content or its first category.
    ui::TvBrowseFocusRegistry::focusFromRail([] {});
  }
}

void MainShellViewModel::toggleDesktopSidebar() {
  if (m_sidebarShown) {
    setSidebar(false);
    emit contentFocusRequested();
  } else {
    focusMainNavigation();
  }
}

bool MainShellViewModel::contentKey(int key, int modifiers, bool release) {
  // The press has done the work; the release of a Back key is reported as handled too, so it goes
  // no further. Other releases are left alone.
  if (release) return isBackKey(key);
  const bool ctrl = (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
  if (key == Qt::Key_F && ctrl) {
    if (m_router) m_router->push("/search");
    return true;
  }
  if (key == Qt::Key_Menu || key == Qt::Key_F1) {
    toggleDesktopSidebar();
    return true;
  }
  // Left counts as handled just when the dispatch says so; otherwise the caller sees false.
  if (key == Qt::Key_Left) return ui::TvShellBackRegistration::dispatchLeftEdge();
  if (key == Qt::Key_Home) {
    go(QStringLiteral("/home"));
    return true;
  }
  if (isBackKey(key)) {
    // While the player guard suppresses Back, the shell does nothing but still reports the key as
    // handled.
    if (!ui::PlayerBackGuard::consumeShellBackSuppression()) handleShellBack();
    return true;
  }
  return false;
}

// The order of the steps is the rule. A numbered film or series page, such as /movies/42, is
// popped before registered handlers are asked; on other pages the handlers come first, then the
// router's stack. With neither, Back goes to the home page, and on the home page it asks to exit.
// So from /live with nothing to pop, two presses lead to the exit request.
void MainShellViewModel::handleShellBack() {
  static const QRegularExpression kDetail(QStringLiteral("^/(movies|series)/\\d+"));
  const bool canPop = m_router && m_router->canPop();
  if (canPop && kDetail.match(path()).hasMatch()) {
    m_router->pop();
    return;
  }
  if (ui::TvShellBackRegistration::dispatchBack()) return;
  if (canPop) {
    m_router->pop();
    return;
  }
  if (path() == QLatin1String("/home")) {
    emit exitRequested();
  } else {
    go(QStringLiteral("/home"));
  }
}

}  // namespace tarvio::shell
