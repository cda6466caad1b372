#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/options/app_ui_language.h"
#include "frame/common/scoped_view_model.h"
#include "shell/tv_side_rail_tab.h"
#include "support/coro/life_token.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"

namespace tarvio::support::state {
class ProviderContainer;
}
namespace tarvio::support::router {
class Router;
}
namespace tarvio::frame {
class ScreenWakeService;
}

namespace tarvio::shell {

// The frame around every browse page: the destination tables, the layout for a width, the
// selected entry for a location, rail selection, the shell's keys and its Back rule, and the
// remembered shell tab.
class MainShellViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double width READ width WRITE setWidth NOTIFY layoutChanged)
  Q_PROPERTY(bool wide READ wide NOTIFY layoutChanged)
  Q_PROPERTY(bool extended READ extended NOTIFY layoutChanged)
  Q_PROPERTY(int overlayWidth READ overlayWidth NOTIFY layoutChanged)
  Q_PROPERTY(bool sidebarShown READ sidebarShown NOTIFY layoutChanged)
  Q_PROPERTY(bool cosmicShell READ cosmicShell NOTIFY layoutChanged)
  Q_PROPERTY(bool cinemaBackdrop READ cinemaBackdrop NOTIFY layoutChanged)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* tabs READ tabsModel CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* narrowTabs READ narrowTabsModel CONSTANT)
  Q_PROPERTY(tarvio::shell::TvSideRailTab exitTab READ exitTabEntry NOTIFY tabsChanged)
  Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY locationChanged)
  Q_PROPERTY(QString location READ location NOTIFY locationChanged)
  Q_PROPERTY(QString snackText READ snackText NOTIFY snackChanged)

 public:
  static constexpr double kWideFrom = 720;
  static constexpr double kLabelsFrom = 900;
  static constexpr int kExtendedWidth = 184;
  static constexpr int kCompactWidth = 80;
  static constexpr int kSnackMs = 2000;

  struct Layout {
    bool wide;
    bool extended;
    int overlayWidth;
  };

  explicit MainShellViewModel(QObject* parent = nullptr);
  MainShellViewModel(support::state::ProviderContainer& container, QObject* parent = nullptr);
  ~MainShellViewModel() override;

  // The 15-row rail table; the downloads row (and its divider) only with the offline feature.
  static std::vector<TvSideRailTab> railTabs(data::AppUiLanguage language, bool offlineDownloads);
  static std::vector<TvSideRailTab> narrowTabs(data::AppUiLanguage language);
  static TvSideRailTab exitTab(data::AppUiLanguage language);
  static Layout layoutFor(double width, bool immersive, bool sidebarShown, bool cinemaBackdrop);
  static int indexFromLocation(const QString& location, const std::vector<TvSideRailTab>& tabs);
  // The path the preferences keep as the last shell tab; empty for one never remembered.
  static QString rememberedPath(const QString& path);

  double width() const { return m_width; }
  void setWidth(double width);
  bool wide() const { return layout().wide; }
  bool extended() const { return layout().extended; }
  int overlayWidth() const { return layout().overlayWidth; }
  bool sidebarShown() const { return m_sidebarShown; }
  // The version-driven switches of the cinematic chrome; each is off while it loads.
  bool cosmicShell() const { return m_cosmicShell; }
  bool cinemaBackdrop() const { return m_cinemaBackdrop; }
  ui::RecordListModelBase* tabsModel() { return &m_tabs; }
  ui::RecordListModelBase* narrowTabsModel() { return &m_narrowTabs; }
  TvSideRailTab exitTabEntry() const { return exitTab(language()); }
  int selectedIndex() const;
  QString location() const;
  QString snackText() const { return m_snackText; }
  std::vector<TvSideRailTab> currentTabs() const;
  // Until the device checks publish the offline feature flag.
  void setOfflineDownloadsEnabled(bool enabled);
  // What the reload entry runs in place of the catalogue reload of the container.
  void setReloadAllLists(std::function<void(std::function<void(bool)> done)> reload);

  // A rail entry chosen (by index in the wide table); the reload entry only reloads.
  Q_INVOKABLE void selectRail(int index);
  Q_INVOKABLE void selectNarrow(int index);
  Q_INVOKABLE void focusMainNavigation();
  Q_INVOKABLE void focusContent();
  Q_INVOKABLE void toggleDesktopSidebar();
  // A key the page did not take; true when the shell handled it.
  Q_INVOKABLE bool contentKey(int key, int modifiers, bool release = false);
  Q_INVOKABLE void handleShellBack();
  Q_INVOKABLE void requestExit() { emit exitRequested(); }

 signals:
  void layoutChanged();
  void tabsChanged();
  void locationChanged();
  void snackChanged();
  // The QML moves the focus: to the rail entry of the index, or into the page.
  void railFocusRequested(int index);
  void contentFocusRequested();
  // Until the exit confirmation exists, the QML closes the window.
  void exitRequested();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  // What it needs with or without a container.
  void setUp();
  void attach();
  void bindHooks();
  void showSnack(const QString& text, std::chrono::milliseconds shown);
  Layout layout() const;
  data::AppUiLanguage language() const;
  QString path() const;
  void go(const QString& location);
  void persist(const QString& path);
  void setSidebar(bool shown);
  void routeChanged();
  void updateTabs();

  support::state::ProviderContainer* m_container = nullptr;
  std::shared_ptr<frame::ScreenWakeService> m_screenWake;
  std::shared_ptr<support::router::Router> m_router;
  std::uint64_t m_routerListener = 0;
  support::state::Subscription m_preferences;
  support::state::Subscription m_offlineFeature;
  support::state::Subscription m_cosmicShellGate;
  support::state::Subscription m_cinemaBackdropGate;
  support::LifeToken m_alive;
  support::LifeToken m_life;  // for saves nobody awaits
  std::function<void(std::function<void(bool)>)> m_reload;
  double m_width = 1280;
  bool m_sidebarShown = false;
  bool m_offline = false;
  bool m_cosmicShell = false;
  bool m_cinemaBackdrop = false;
  QString m_lastPath;
  QString m_snackText;
  int m_snackGeneration = 0;
  ui::RecordListModel<TvSideRailTab> m_tabs;
  ui::RecordListModel<TvSideRailTab> m_narrowTabs;
};

}  // namespace tarvio::shell
