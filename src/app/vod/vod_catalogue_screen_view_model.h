#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "live/live_frames.h"
#include "live/tv_category_list_view_model.h"
#include "playback/controllers/controller_runtime.h"
#include "support/state/subscription.h"
#include "ui/controls/tv_text_controller.h"
#include "ui/controls/tv_window_frames.h"
#include "ui/focus/tv_browse_focus_registry.h"
#include "ui/focus/tv_focus_node.h"
#include "ui/focus/tv_shell_back_handler.h"
#include "ui/keys/key_phase_tracker.h"
#include "ui/models/record_list_model.h"
#include "vod/tv_vod_focus_grid_state.h"
#include "vod/tv_vod_focus_list_state.h"
#include "vod/vod_browse_keys.h"
#include "vod/vod_browse_rows.h"
#include "vod/vod_catalogue_source.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::vod {

// The movie and series catalogue screens' state: which category is shown, restored, defaulted
// and remembered, where focus goes between the rail, the layout switch and the titles, the
// titles' keys, the remembered scroll offset and paging, the grid/list switch and opening a
// title. The catalogue itself lives in the providers, reached through the kind's source.
class VodCatalogueScreenViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made as MoviesScreenViewModel or SeriesScreenViewModel")
  // The view's window, which QML binds (`window: root.Window.window`): the next-frame waits.
  Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
  Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY wideChanged)
  Q_PROPERTY(bool searchOpen MEMBER m_searchOpen NOTIFY searchOpenChanged)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* tiles READ tiles CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* categories READ categories CONSTANT)
  Q_PROPERTY(tarvio::live::TvCategoryListViewModel* rail READ rail CONSTANT)
  Q_PROPERTY(tarvio::vod::TvVodFocusGridState* gridState READ gridState CONSTANT)
  Q_PROPERTY(tarvio::vod::TvVodFocusListState* listState READ listState CONSTANT)
  Q_PROPERTY(tarvio::ui::TvTextController* searchController READ searchController CONSTANT)
  Q_PROPERTY(tarvio::ui::TvFocusNode* firstRowNode READ firstRowNode CONSTANT)
  Q_PROPERTY(tarvio::ui::TvFocusNode* searchFocusNode READ searchFocusNode CONSTANT)
  Q_PROPERTY(tarvio::ui::TvFocusNode* reloadFocusNode READ reloadFocusNode CONSTANT)
  Q_PROPERTY(tarvio::ui::TvFocusNode* toggleFocusNode READ toggleFocusNode CONSTANT)
  Q_PROPERTY(tarvio::ui::TvFocusNode* gridNode READ gridNode CONSTANT)
  Q_PROPERTY(tarvio::ui::TvFocusNode* gridScope READ gridScope CONSTANT)
  Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY listChanged)
  Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY listChanged)
  Q_PROPERTY(tarvio::vod::VodCatalogueScreenViewModel::CategoryPanel categoryPanelView READ
                 categoryPanelView NOTIFY categoriesChanged)
  Q_PROPERTY(QString categoryError READ categoryError NOTIFY categoriesChanged)
  Q_PROPERTY(tarvio::vod::VodCatalogueScreenViewModel::ContentPanel contentPanelView READ
                 contentPanelView NOTIFY listChanged)
  Q_PROPERTY(bool listLoading READ listLoading NOTIFY listChanged)
  // The strip over the titles: 4 while the list loads, 2 while a page loads, else 0.
  Q_PROPERTY(int loadingBarHeight READ loadingBarHeight NOTIFY listChanged)
  // 280 on the full-screen browse paths, else 220.
  Q_PROPERTY(double categoryColumnWidth READ categoryColumnWidth NOTIFY listChanged)
  Q_PROPERTY(QString listError READ listError NOTIFY listChanged)
  Q_PROPERTY(int focusedIndex READ focusedIndex NOTIFY focusedIndexChanged)
  Q_PROPERTY(
      tarvio::vod::VodCatalogueScreenViewModel::Layout layout READ layout NOTIFY layoutChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

 public:
  // The category column: the wait, the error, that there are none, or the rail.
  enum class CategoryPanel { Loading, Error, Empty, Rail };
  Q_ENUM(CategoryPanel)
  // The title panel: no category chosen, the titles, no match, an empty category.
  enum class ContentPanel { NoCategory, Titles, NoResults, NoTitles };
  Q_ENUM(ContentPanel)
  enum class Layout { PosterGrid, TitleList };
  Q_ENUM(Layout)

  static constexpr double kRailRowExtent = 52;
  // Paging starts this close to the end of the grid.
  static constexpr double kPagingReach = 480;

  struct Environment {
    support::state::ProviderContainer* container = nullptr;
    live::AfterFrame afterFrame;  // none: the window QML binds
    playback::ControllerRuntime runtime;
    bool backStep = false;  // the series keys ask the shell's Back handler
    // The focus labels' (and objectNames') prefix: "movies" or "series".
    QString labelPrefix = QStringLiteral("vod");
  };
  using MakeSource = std::function<std::unique_ptr<VodCatalogueSource>(
      support::state::ProviderContainer&, playback::ControllerRuntime)>;

  VodCatalogueScreenViewModel(Environment environment, const MakeSource& makeSource,
                              QObject* parent);
  ~VodCatalogueScreenViewModel() override;

  QQuickWindow* window() const { return m_frames.window(); }
  void setWindow(QQuickWindow* window);
  bool wide() const { return m_wide; }
  void setWide(bool wide);

  ui::RecordListModelBase* tiles() { return &m_tiles; }
  ui::RecordListModelBase* categories() { return &m_categoryRows; }
  live::TvCategoryListViewModel* rail() { return &m_rail; }
  TvVodFocusGridState* gridState() { return &m_gridState; }
  TvVodFocusListState* listState() { return &m_listState; }
  ui::TvTextController* searchController() { return &m_searchController; }
  ui::TvFocusNode* firstRowNode() { return &m_firstRowNode; }
  ui::TvFocusNode* searchFocusNode() { return &m_searchFocusNode; }
  ui::TvFocusNode* reloadFocusNode() { return &m_reloadFocusNode; }
  ui::TvFocusNode* toggleFocusNode() { return &m_toggleFocusNode; }
  ui::TvFocusNode* gridNode() { return &m_gridNode; }
  ui::TvFocusNode* gridScope() { return &m_gridScope; }

  bool hasSelection() const;
  QString headerTitle() const;
  CategoryPanel categoryPanelView() const;
  QString categoryError() const;
  ContentPanel contentPanelView() const;
  bool listLoading() const;
  int loadingBarHeight() const;
  double categoryColumnWidth() const;
  QString listError() const;
  int focusedIndex() const { return m_focusedIndex; }
  Layout layout() const;
  bool busy() const { return m_busy > 0; }
  bool restorePending() const { return m_restorePending; }
  VodCatalogueSource& source() { return *m_source; }
  const std::vector<VodCatalogueSource::Category>& categoryList() const { return m_categories; }

  Q_INVOKABLE static bool isWideWidth(double width) { return width >= 720; }
  // Poster columns for the panel's width: 7 from 1400, 6 from 1100, 5 from 850, else 4.
  Q_INVOKABLE static int columnsFor(double width);
  // The cell shape at which two rows fill the panel.
  Q_INVOKABLE static double aspectRatioFor(int columns, double width, double height);

  Q_INVOKABLE void start();
  Q_INVOKABLE void dispose();

  Q_INVOKABLE void railSelect(int index);
  Q_INVOKABLE void railMoveRight(int index);
  Q_INVOKABLE void railUpFromFirst();
  Q_INVOKABLE void focusGridColumn(bool fromCategory);
  Q_INVOKABLE void focusSelectedCategory();
  Q_INVOKABLE void clearCategorySelection();
  Q_INVOKABLE bool shellBack();
  Q_INVOKABLE bool shellLeftEdge();
  Q_INVOKABLE bool contentHasFocus() const;
  // The grid's and the list's raw key events; `columns` is the grid's current count.
  Q_INVOKABLE bool gridKeyPressed(int qtKey, int modifiers, bool autoRepeat, int columns);
  Q_INVOKABLE bool gridKeyReleased(int qtKey, int modifiers, bool autoRepeat, int columns);
  Q_INVOKABLE bool listKeyPressed(int qtKey, int modifiers, bool autoRepeat);
  Q_INVOKABLE bool listKeyReleased(int qtKey, int modifiers, bool autoRepeat);
  // A click on a title, or OK on it.
  Q_INVOKABLE void openIndex(int index);
  Q_INVOKABLE void setBrowseLayout(tarvio::vod::VodCatalogueScreenViewModel::Layout layout);
  // The search bar's reload: categories from the panel, then the shown category; awaited.
  Q_INVOKABLE void reloadLists();
  // The app bar's refresh: the same two, started without waiting.
  Q_INVOKABLE void refreshLists();
  // Every change of the grid's or list's offset: the remembered offset and paging.
  Q_INVOKABLE void gridScrolled(double offset, double maxExtent);

  QCoro::Task<bool> selectCategory(VodCatalogueSource::Category category, bool focusGrid);
  // One key stroke as the grid or list sees it (the tests give strokes with their own times).
  bool gridKey(const ui::KeyStroke& stroke, int columns);
  bool listKey(const ui::KeyStroke& stroke);

 signals:
  void windowChanged();
  void wideChanged();
  void searchOpenChanged();
  void listChanged();
  void categoriesChanged();
  void focusedIndexChanged();
  void layoutChanged();
  void busyChanged();
  void searchRequested();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  static bool alive(const QPointer<VodCatalogueScreenViewModel>& self) {
    return self && !self->m_disposed;
  }
  void runAfterFrame(std::function<void()> step);
  bool isTvClass() const;
  bool fastScroll() const;
  void setFocusedIndex(int index);
  void syncTiles();
  void syncCategories();
  void reportGridDebug();
  TvVodFocusViewState& currentView();
  bool applyKey(const VodBrowseKeys::Outcome& outcome);
  void onListChanged(VodCatalogueSource::ListChange change);
  void onCategoriesChanged();
  void onSearchTextChanged();
  void applyTvEntryFocus();
  void restoreGridScrollOffset();
  std::function<bool()> aliveTest() const;
  int railIndexOf(const std::optional<std::string>& id) const;

  static QCoro::Task<void> restoreOrDefault(QPointer<VodCatalogueScreenViewModel> self);
  static QCoro::Task<void> reloadBoth(QPointer<VodCatalogueScreenViewModel> self);

  Environment m_environment;
  support::state::ProviderContainer* m_container;
  MakeSource m_makeSource;
  std::unique_ptr<VodCatalogueSource> m_source;
  ui::TvWindowFrames m_frames{this};
  bool m_wide = true;
  bool m_searchOpen = false;
  bool m_started = false;
  bool m_disposed = false;

  ui::RecordListModel<VodBrowseTile> m_tiles{this};
  ui::RecordListModel<VodCategoryRow> m_categoryRows{this};
  live::TvCategoryListViewModel m_rail{this};
  TvVodFocusGridState m_gridState{this};
  TvVodFocusListState m_listState{this};
  ui::TvTextController m_searchController{this};
  ui::TvFocusNode m_firstRowNode{QStringLiteral("vodCategory0"), this};
  ui::TvFocusNode m_searchFocusNode{QStringLiteral("vodSearch"), this};
  ui::TvFocusNode m_reloadFocusNode{QStringLiteral("vodReload"), this};
  ui::TvFocusNode m_toggleFocusNode{QStringLiteral("vodLayoutToggle"), this};
  ui::TvFocusNode m_gridNode{QStringLiteral("vodGrid"), this};
  ui::TvFocusNode m_gridScope{QStringLiteral("vodGridScope"), this};

  ui::TvShellBackHandler m_shellBackHandler;
  std::shared_ptr<const ui::TvBrowseFocusHandle> m_browseHandle;
  VodBrowseKeys m_keys;
  std::unique_ptr<ui::KeyPhaseTracker> m_keyPhases;
  bool m_keysForGrid = true;
  int m_keyColumns = 1;

  std::vector<VodCatalogueSource::Category> m_categories;
  int m_focusedIndex = 0;
  bool m_restorePending = false;
  bool m_ruleRunning = false;
  bool m_entryFocusPending = false;  // entered before the selection's list was there
  int m_busy = 0;

  support::state::Subscription m_listSub;
  support::state::Subscription m_categoriesSub;
  support::state::Subscription m_favoritesSub;
  support::state::Subscription m_settingsSub;
  support::state::Subscription m_preferencesSub;
};

}  // namespace tarvio::vod
