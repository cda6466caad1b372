/*
 * Drives a catalogue screen with a category rail, a search field and titles shown as a grid or a
 * list, all fed by one source. Changes in the source pass through listeners into the row models
 * and a focused index that both views share; keys, search text and rail choices go back to the
 * source or move focus. The constructor wires the parts, attach builds what needs the service
 * container, and start subscribes and schedules the category restore and the entry focus. Work
 * that waits for a frame or a task holds a guarded pointer and checks it before going on, since
 * the screen may be gone by then.
 */
#include "vod/vod_catalogue_screen_view_model.h"

#include <algorithm>
#include <utility>

#include <QCoro/QCoroTask>

#include <QQuickWindow>

#include "frame/device/device_info_providers.h"
#include "frame/parental/request_adult_access.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "frame/startup/startup_providers.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "ui/controls/category_count_label.h"
#include "ui/focus/tv_grid_focus_debug.h"
#include "ui/focus/tv_layout_rules.h"
#include "ui/focus/tv_shell_back_registration.h"
#include "ui/focus/tv_vod_grid_layout.h"

namespace tarvio::vod {

using Self = QPointer<VodCatalogueScreenViewModel>;

// The container may be null here; the source then stays null until servicesArrived, which is why
// many methods test it first. The base class reads the container before the environment is moved
// into its member. m_container reads that member in turn, so m_environment has to be declared
// ahead of it.
VodCatalogueScreenViewModel::VodCatalogueScreenViewModel(Environment environment,
                                                         const MakeSource& makeSource,
                                                         QObject* parent)
    : ScopedViewModel(environment.container, parent),
      m_environment(std::move(environment)),
      m_container(m_environment.container),
      m_makeSource(makeSource) {
  const QString prefix = m_environment.labelPrefix;
  for (const auto& [node, label] :
       {std::pair{&m_firstRowNode, "Category0"}, std::pair{&m_searchFocusNode, "Search"},
        std::pair{&m_reloadFocusNode, "Reload"}, std::pair{&m_toggleFocusNode, "BrowseLayout"},
        std::pair{&m_gridNode, "GridFocus"}, std::pair{&m_gridScope, "Grid"}}) {
    node->setProperty("label", prefix + QLatin1String(label));
    node->setObjectName(prefix + QLatin1String(label));
  }
  m_rail.setFirstFocusNode(&m_firstRowNode);
  m_rail.setClockForTesting(m_environment.runtime.clock);
  m_rail.setProperty("rowExtent", kRailRowExtent);
  // Hold acceleration in the rail does not follow the fast-scroll preference.
  m_rail.setProperty("holdAcceleration", true);
  // Grid and list share one focus node, so a layout switch needs no second focus target.
  m_gridState.setFocusNode(&m_gridNode);
  m_listState.setFocusNode(&m_gridNode);
  // The catalogues use the grids' and lists' standard metrics, not the TV layout's.
  m_gridState.setTvLayout(false);
  m_listState.setTvLayout(false);
  // The callback picks the handler when a stroke arrives, from the two fields the key entry points
  // set just before they feed the tracker.
  m_keyPhases = std::make_unique<ui::KeyPhaseTracker>(
      [this](const ui::KeyStroke& stroke) {
        return m_keysForGrid ? gridKey(stroke, m_keyColumns) : listKey(stroke);
      },
      *m_environment.runtime.clock);
  // A key whose release goes elsewhere (its press moved the focus out) ends its hold here: the
  // next press in the grid is a key-down again, not a repeat.
  connect(&m_gridNode, &ui::TvFocusNode::hasFocusChanged, this, [this] {
    if (!m_gridNode.hasFocus()) m_keyPhases->reset();
  });
  connect(&m_rail, &live::TvCategoryListViewModel::select, this,
          &VodCatalogueScreenViewModel::railSelect);
  connect(&m_rail, &live::TvCategoryListViewModel::moveRight, this,
          &VodCatalogueScreenViewModel::railMoveRight);
  connect(&m_rail, &live::TvCategoryListViewModel::moveUpFromFirst, this,
          &VodCatalogueScreenViewModel::railUpFromFirst);
  connect(&m_searchController, &ui::TvTextController::textChanged, this,
          &VodCatalogueScreenViewModel::onSearchTextChanged);
  if (m_container) attach();
}

// The late way in for a screen built without a container. A start call made before this returns
// without marking the screen started, so it can be called again.
void VodCatalogueScreenViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_environment.container = &container;
  m_container = &container;
  attach();
}

// The source comes first because everything after it reads the source. The callbacks hold a
// guarded pointer: the browse handle is shared with a registry, so they can be called after this
// object is gone.
void VodCatalogueScreenViewModel::attach() {
  m_source = m_makeSource(*m_container, m_environment.runtime);
  const Self self(this);
  m_shellBackHandler = ui::tvBrowseScreenBackHandler(
      [self] {
        if (self) self->clearCategorySelection();
      },
      [self] {
        if (self) self->focusSelectedCategory();
      },
      [self] { return self && self->hasSelection(); },
      [self] { return self && self->contentHasFocus(); });
  auto handle = std::make_shared<ui::TvBrowseFocusHandle>();
  handle->focusContent = [self] {
    if (self) self->focusGridColumn(false);
  };
  handle->focusCategory = [self] {
    if (self) self->focusSelectedCategory();
  };
  handle->hasSelectedCategory = [self] { return self && self->hasSelection(); };
  handle->revealCategory = [self] {
    if (self) self->m_rail.revealIndex(self->railIndexOf(self->m_source->list().selectedId));
  };
  m_browseHandle = handle;
  // The field shows the query the list is filtered by.
  m_searchController.setText(QString::fromStdString(m_source->list().searchQuery));
  // Rail indices refer to this list, so it is filled before the rows are built from it.
  m_categories = m_source->categories();
  syncCategories();
  syncTiles();
}

// An earlier dispose call makes this one do nothing.
VodCatalogueScreenViewModel::~VodCatalogueScreenViewModel() { dispose(); }

void VodCatalogueScreenViewModel::setWindow(QQuickWindow* window) {
  if (m_frames.setWindow(window)) emit windowChanged();
}

void VodCatalogueScreenViewModel::setWide(bool wide) {
  if (wide == m_wide) return;
  m_wide = wide;
  emit wideChanged();
}

// Each limit belongs to the larger count: 1100 gives 6 columns, 1099 gives 5, and anything under
// 850 gives 4.
int VodCatalogueScreenViewModel::columnsFor(double width) {
  if (width >= 1400) return 7;
  if (width >= 1100) return 6;
  if (width >= 850) return 5;
  return 4;
}

double VodCatalogueScreenViewModel::aspectRatioFor(int columns, double width, double height) {
  // Mind the order: the helper takes the height before the width, the reverse of this method.
  return ui::TvVodGridLayout::childAspectRatioForViewport(columns, false, height, width);
}

void VodCatalogueScreenViewModel::runAfterFrame(std::function<void()> step) {
  const Self self(this);
  // The check sits here, so steps handed to runAfterFrame may use their pointer without testing
  // it. Steps that start a further wait go through here again.
  auto guarded = [self, step = std::move(step)] {
    if (alive(self)) step();
  };
  if (m_environment.afterFrame) {
    m_environment.afterFrame(std::move(guarded));
  } else {
    m_frames.afterNextFrame(std::move(guarded));
  }
}

std::function<bool()> VodCatalogueScreenViewModel::aliveTest() const {
  // The cast only serves to build the pointer; the returned test changes nothing.
  const Self self(const_cast<VodCatalogueScreenViewModel*>(this));
  return [self] { return alive(self); };
}

bool VodCatalogueScreenViewModel::isTvClass() const {
  const auto android = m_container->read(frame::isAndroidTvDeviceProvider);
  const auto fire = m_container->read(frame::isFireTvDeviceProvider);
  // A provider that has no value yet counts as no, so the answer can turn from false to true
  // later.
  return (android.hasValue() && *android.value()) || (fire.hasValue() && *fire.value());
}

int VodCatalogueScreenViewModel::railIndexOf(const std::optional<std::string>& id) const {
  // No id and an unknown id both give the first row, so focus and reveal have a target. An empty
  // rail gives 0 as well.
  if (!id) return 0;
  for (std::size_t i = 0; i < m_categories.size(); ++i) {
    if (m_categories[i].id == *id) return static_cast<int>(i);
  }
  return 0;
}

// ---- what the screen shows -----------------------------------------------------------------

bool VodCatalogueScreenViewModel::hasSelection() const {
  return m_source && m_source->list().selectedId.has_value();
}

QString VodCatalogueScreenViewModel::headerTitle() const {
  if (!m_source) return {};
  const auto name = m_source->list().selectedName;
  return name ? QString::fromStdString(*name) : QString();
}

VodCatalogueScreenViewModel::CategoryPanel VodCatalogueScreenViewModel::categoryPanelView() const {
  if (!m_source) return CategoryPanel::Loading;
  // Rows win over loading and errors, so a reload that keeps the old rows does not take the rail
  // off the screen. Without rows, a cache that is not ready counts as loading, ahead of the error
  // and empty panels.
  if (!m_categories.empty()) return CategoryPanel::Rail;
  if (!m_container->read(frame::contentCacheReadyProvider) || m_source->categoriesLoading()) {
    return CategoryPanel::Loading;
  }
  return m_source->categoriesError() ? CategoryPanel::Error : CategoryPanel::Empty;
}

QString VodCatalogueScreenViewModel::categoryError() const {
  if (!m_source) return {};
  const auto error = m_source->categoriesError();
  return error ? QString::fromStdString(*error) : QString();
}

VodCatalogueScreenViewModel::ContentPanel VodCatalogueScreenViewModel::contentPanelView() const {
  if (!hasSelection()) return ContentPanel::NoCategory;
  const auto list = m_source->list();
  // Titles win over everything but a missing selection. With none shown, the query decides: an
  // empty one means the category has no titles, any other that the search found nothing.
  if (list.shownCount > 0) return ContentPanel::Titles;
  return list.searchQuery.empty() ? ContentPanel::NoTitles : ContentPanel::NoResults;
}

bool VodCatalogueScreenViewModel::listLoading() const {
  if (!m_source) return false;
  const auto list = m_source->list();
  return list.isLoading || list.isLoadingMore;
}

int VodCatalogueScreenViewModel::loadingBarHeight() const {
  if (!m_source) return 0;
  const auto list = m_source->list();
  // A full load wins over paging: both at once give 4, paging alone 2, neither 0.
  if (list.isLoading) return 4;
  return list.isLoadingMore ? 2 : 0;
}

double VodCatalogueScreenViewModel::categoryColumnWidth() const {
  const auto router = m_container ? m_container->read(frame::appRouterProvider) : nullptr;
  // Without a router the path counts as immersive, which gives the wider column.
  const bool immersive =
      !router || ui::isImmersiveBrowsePath(QString::fromStdString(router->location()));
  return immersive ? 280 : 220;
}

QString VodCatalogueScreenViewModel::listError() const {
  if (!m_source) return {};
  const auto error = m_source->list().error;
  return error ? QString::fromStdString(*error) : QString();
}

VodCatalogueScreenViewModel::Layout VodCatalogueScreenViewModel::layout() const {
  // Before the services arrive the grid is the answer; later the saved setting decides on each
  // call.
  if (!m_container) return Layout::PosterGrid;
  return m_container->notifier(frame::tvSettingsProvider)
                     .state()
                     .settings.vodCategoryBrowseLayout == data::VodCategoryBrowseLayout::list
             ? Layout::TitleList
             : Layout::PosterGrid;
}

void VodCatalogueScreenViewModel::setFocusedIndex(int index) {
  if (index == m_focusedIndex) return;
  m_focusedIndex = index;
  // Both view states get the index, whichever is shown, so the other one is right after a layout
  // switch. They are updated before the signal, so its receivers find them in step.
  m_gridState.setFocusedIndex(index);
  m_listState.setFocusedIndex(index);
  emit focusedIndexChanged();
}

// The rows go in first because both item counts are read back from the model.
void VodCatalogueScreenViewModel::syncTiles() {
  m_tiles.setRows(m_source->tiles());
  m_gridState.setItemCount(m_tiles.count());
  m_listState.setItemCount(m_tiles.count());
}

// The selected mark is part of each row, so a change of selection needs this as much as a change
// of categories. A category without a count passes an empty variant, which is not the same as a
// count of 0.
void VodCatalogueScreenViewModel::syncCategories() {
  const auto selected = m_source->list().selectedId;
  std::vector<VodCategoryRow> rows;
  rows.reserve(m_categories.size());
  for (const auto& category : m_categories) {
    const QVariant count =
        category.count ? QVariant::fromValue(static_cast<qlonglong>(*category.count)) : QVariant();
    rows.push_back({ui::CategoryCountLabel::label(QString::fromStdString(category.name), count),
                    QString(), selected == category.id});
  }
  m_categoryRows.setRows(std::move(rows));
  m_rail.setItemCount(m_categoryRows.count());
}

void VodCatalogueScreenViewModel::reportGridDebug() { ui::TvGridFocusDebug::instance()->touch(); }

TvVodFocusViewState& VodCatalogueScreenViewModel::currentView() {
  // Goes by the setting, not by which view is attached. Right after a switch the two can differ,
  // so applyKey tests attachment instead.
  if (layout() == Layout::TitleList) return m_listState;
  return m_gridState;
}

// ---- life cycle ------------------------------------------------------------------------------

void VodCatalogueScreenViewModel::start() {
  if (m_started || !m_container || m_disposed) return;
  m_started = true;
  const Self self(this);
  m_listSub = m_source->listenList([self](VodCatalogueSource::ListChange change) {
    if (alive(self)) self->onListChanged(change);
  });
  m_categoriesSub = m_source->listenCategories([self] {
    if (alive(self)) self->onCategoriesChanged();
  });
  m_favoritesSub = m_source->listenFavorites([self] {
    if (alive(self)) self->syncTiles();
  });
  m_settingsSub = m_container->listen(
      frame::tvSettingsProvider, [self](const auto& previous, const auto& next) {
        if (!alive(self)) return;
        // A first report without a previous state also counts as a change.
        if (!previous ||
            previous->settings.vodCategoryBrowseLayout != next.settings.vodCategoryBrowseLayout) {
          emit self->layoutChanged();
        }
      });
  // The restore can still be waiting for its selection when the entry focus runs one frame later.
  // applyTvEntryFocus then finds no titles and leaves a flag, and onListChanged calls it again
  // when a load ends with titles.
  runAfterFrame([self] {
    ui::TvBrowseFocusRegistry::write(self->m_browseHandle);
    restoreOrDefault(self);
    self->runAfterFrame([self] { self->applyTvEntryFocus(); });
  });
}

void VodCatalogueScreenViewModel::dispose() {
  if (m_disposed) return;
  // Set before anything is closed, so a call that comes back in during the teardown finds the
  // screen disposed.
  m_disposed = true;
  m_listSub.close();
  m_categoriesSub.close();
  m_favoritesSub.close();
  m_settingsSub.close();
  m_preferencesSub.close();
  if (m_keyPhases) m_keyPhases->reset();
  if (m_browseHandle) ui::TvBrowseFocusRegistry::clearIfOwn(m_browseHandle);
  if (m_started) reportGridDebug();
}

// ---- categories ----------------------------------------------------------------------------

QCoro::Task<void> VodCatalogueScreenViewModel::restoreOrDefault(Self self) {
  // One run at a time: onCategoriesChanged calls this whenever nothing is selected, which can
  // happen while an earlier run still waits. The pointer is taken by value so that it lives in the
  // coroutine across the waits.
  if (!alive(self) || self->m_ruleRunning) co_return;
  self->m_ruleRunning = true;
  VodCatalogueSource& source = *self->m_source;
  const auto remembered = source.rememberedCategoryId();
  if (remembered && source.isRestorable(*remembered) && !source.list().selectedId) {
    if (self->m_categories.empty()) {
      // Nothing can be looked up yet; onCategoriesChanged runs the rule again once there are
      // categories.
      self->m_restorePending = true;
    } else {
      const auto& list = self->m_categories;
      const auto found = std::find_if(list.begin(), list.end(),
                                      [&](const auto& c) { return c.id == *remembered; });
      if (found != list.end()) {
        // Copied because the list may be replaced during the wait, which would leave the iterator
        // dangling.
        const VodCatalogueSource::Category category = *found;
        const bool selected = co_await self->selectCategory(category, false);
        if (!alive(self)) co_return;
        if (selected) {
          // The stored offset means something only once the view holds the tiles, so the jump
          // waits for a frame.
          self->runAfterFrame([self] { self->restoreGridScrollOffset(); });
        }
      }
    }
  }
  // The default once the restore selected nothing.
  if (!self->hasSelection() && !self->m_categories.empty() && source.hasRepository()) {
    // Also reached when the remembered category is gone or was refused. The first non-virtual
    // category wins, then the source's all category, then the first entry. With two virtual
    // entries followed by Drama, Drama is picked. The list is known not to be empty here, so the
    // last fallback exists.
    const auto& list = self->m_categories;
    auto pick = std::find_if(list.begin(), list.end(), [](const auto& c) { return !c.isVirtual; });
    if (pick == list.end()) {
      const std::string all = source.allCategoryId();
      pick = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.id == all; });
    }
    if (pick == list.end()) pick = list.begin();
    const VodCatalogueSource::Category category = *pick;
    co_await self->selectCategory(category, false);
    if (!alive(self)) co_return;
  }
  self->m_ruleRunning = false;
}

void VodCatalogueScreenViewModel::restoreGridScrollOffset() {
  const double stored = m_source->storedGridOffset();
  // Zero or less asks for no jump.
  if (stored > 0) currentView().jumpTo(stored);
}

void VodCatalogueScreenViewModel::onCategoriesChanged() {
  m_categories = m_source->categories();
  syncCategories();
  emit categoriesChanged();
  if (m_restorePending && !m_categories.empty()) m_restorePending = false;
  // Covers both the pending restore and the default. If a run is still waiting, the call returns
  // at once.
  if (!m_categories.empty() && !hasSelection()) restoreOrDefault(this);
}

// The category is taken by value: railSelect passes an element of m_categories, which may be
// replaced while this waits. The result is false when access was refused or the screen went away,
// so callers must not take the selection as done. Virtual categories are neither put to the adult
// check nor remembered.
QCoro::Task<bool> VodCatalogueScreenViewModel::selectCategory(VodCatalogueSource::Category category,
                                                              bool focusGrid) {
  const Self self(this);
  auto* c = m_container;
  if (!category.isVirtual) {
    const std::string name = category.name;
    const bool allowed = co_await frame::requestAdultCategoryAccess(*c, name);
    if (!alive(self) || !allowed) co_return false;
  }
  // Both are read before the category is moved into the source, as they are needed after it.
  const std::string id = category.id;
  const bool isVirtual = category.isVirtual;
  co_await self->m_source->selectCategory(std::move(category));
  if (!alive(self)) co_return false;
  if (!isVirtual) {
    co_await self->m_source->rememberCategory(id);
    if (!alive(self)) co_return false;
  }
  // Waits for a frame so that the new titles can reach the view before focus does.
  if (focusGrid) self->runAfterFrame([self] { self->focusGridColumn(true); });
  co_return true;
}

void VodCatalogueScreenViewModel::railSelect(int index) {
  // The rail's index is checked against the current categories, which may have become fewer.
  if (index < 0 || index >= static_cast<int>(m_categories.size())) return;
  const auto& category = m_categories[static_cast<std::size_t>(index)];
  // Choosing the selected category again only moves focus to its first title; nothing is loaded.
  if (m_source->list().selectedId == category.id) {
    focusGridColumn(true);
    return;
  }
  // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
  // handle.
  selectCategory(category, true);
}

// Right acts like OK: a category that is not selected yet is selected first, and focus follows.
void VodCatalogueScreenViewModel::railMoveRight(int index) { railSelect(index); }

void VodCatalogueScreenViewModel::railUpFromFirst() {
  // In the narrow layout Up from the first row does nothing.
  if (m_wide) m_reloadFocusNode.requestFocus();
}

void VodCatalogueScreenViewModel::clearCategorySelection() {
  // The field is emptied while the category is still selected, so the empty text can reach the
  // source through onSearchTextChanged before the selection goes.
  m_searchController.clear();
  m_source->clearSelection();
  setFocusedIndex(0);
}

// ---- focus -----------------------------------------------------------------------------------

void VodCatalogueScreenViewModel::focusGridColumn(bool fromCategory) {
  if (!m_source || m_disposed) return;
  const auto list = m_source->list();
  // With no titles focus stays where it is. The return also keeps the clamp below valid, whose
  // upper bound would otherwise be -1.
  if (list.shownCount == 0) return;
  // Coming from a category starts at the first title. Otherwise the remembered index is used, cut
  // to the list: 12 in a list of 5 becomes 4.
  setFocusedIndex(fromCategory ? 0
                               : std::clamp(m_source->rememberedIndex(), 0, list.shownCount - 1));
  // The scope takes focus now and the node inside it a frame later. The step uses the scope to
  // tell whether focus was taken elsewhere in between.
  m_gridScope.requestFocus();
  const Self self(this);
  runAfterFrame([self, fromCategory] {
    // A key that took the focus out of the grid before this frame (Left to the categories)
    // keeps it there.
    if (self->m_gridScope.hasFocus() || self->m_gridScope.focusPending()) {
      self->m_gridNode.requestFocus();
    }
    // The jump to the top comes before the reveal, so the reveal works from the new position and
    // not from the previous category's.
    if (fromCategory) self->currentView().jumpTo(0);
    self->currentView().revealFocusedCell();
    self->reportGridDebug();
  });
}

void VodCatalogueScreenViewModel::focusSelectedCategory() {
  if (!m_source) return;
  if (!m_wide && hasSelection()) return;  // no rail beside the titles when narrow
  // With nothing selected this lands on the first row.
  m_rail.focusIndex(railIndexOf(m_source->list().selectedId));
}

// The shell's Back and left-edge handling asks this. An open or focused search field counts as
// outside the titles, even if the grid's scope still has focus.
bool VodCatalogueScreenViewModel::contentHasFocus() const {
  return !m_searchFocusNode.hasFocus() && !m_searchOpen &&
         (m_gridScope.hasFocus() || m_gridNode.hasFocus());
}

bool VodCatalogueScreenViewModel::shellBack() {
  // Before attach the handler is empty, and false lets the caller treat the key as not handled.
  return m_shellBackHandler.back ? m_shellBackHandler.back() : false;
}

bool VodCatalogueScreenViewModel::shellLeftEdge() {
  return m_shellBackHandler.leftEdge ? m_shellBackHandler.leftEdge() : false;
}

void VodCatalogueScreenViewModel::applyTvEntryFocus() {
  if (!isTvClass()) return;
  const auto list = m_source->list();
  if (!list.selectedId || list.shownCount == 0) {
    m_entryFocusPending = true;  // the selection's first list takes it
    return;
  }
  // Cleared before focusing, so later loads do not pull focus back to the titles.
  m_entryFocusPending = false;
  // If the selected category is not the remembered one, the remembered index does not belong to
  // it, so focus starts at the first title.
  focusGridColumn(m_source->rememberedCategoryId() != list.selectedId);
}

// ---- keys ------------------------------------------------------------------------------------

bool VodCatalogueScreenViewModel::gridKeyPressed(int qtKey, int modifiers, bool autoRepeat,
                                                 int columns) {
  // Set before feed, whose callback reads both fields.
  m_keysForGrid = true;
  m_keyColumns = columns;
  return m_keyPhases->feed(QEvent::KeyPress, qtKey, Qt::KeyboardModifiers(modifiers), autoRepeat);
}

bool VodCatalogueScreenViewModel::gridKeyReleased(int qtKey, int modifiers, bool autoRepeat,
                                                  int columns) {
  m_keysForGrid = true;
  m_keyColumns = columns;
  return m_keyPhases->feed(QEvent::KeyRelease, qtKey, Qt::KeyboardModifiers(modifiers), autoRepeat);
}

bool VodCatalogueScreenViewModel::listKeyPressed(int qtKey, int modifiers, bool autoRepeat) {
  // The column count is left as it was; the list's handler does not read it.
  m_keysForGrid = false;
  return m_keyPhases->feed(QEvent::KeyPress, qtKey, Qt::KeyboardModifiers(modifiers), autoRepeat);
}

bool VodCatalogueScreenViewModel::listKeyReleased(int qtKey, int modifiers, bool autoRepeat) {
  m_keysForGrid = false;
  return m_keyPhases->feed(QEvent::KeyRelease, qtKey, Qt::KeyboardModifiers(modifiers), autoRepeat);
}

bool VodCatalogueScreenViewModel::gridKey(const ui::KeyStroke& stroke, int columns) {
  if (!m_source || m_disposed) return false;
  // Count and options are read afresh for each stroke, so a shorter list or a changed preference
  // applies from the next key on.
  return applyKey(m_keys.grid(stroke, m_focusedIndex, columns, m_source->list().shownCount,
                              {fastScroll(), m_environment.backStep}));
}

bool VodCatalogueScreenViewModel::listKey(const ui::KeyStroke& stroke) {
  if (!m_source || m_disposed) return false;
  return applyKey(m_keys.list(stroke, m_focusedIndex, m_source->list().shownCount,
                              {fastScroll(), m_environment.backStep}));
}

bool VodCatalogueScreenViewModel::fastScroll() const {
  return m_container->notifier(frame::appPreferencesProvider).state().preferences.fastScrollEnabled;
}

bool VodCatalogueScreenViewModel::applyKey(const VodBrowseKeys::Outcome& outcome) {
  switch (outcome.action) {
    case VodBrowseKeys::Action::none:
      break;
    case VodBrowseKeys::Action::back:
      // The dispatcher's answer replaces the outcome's handled flag, so an unanswered Back goes on
      // to whoever is next.
      return ui::TvShellBackRegistration::dispatchBack();
    case VodBrowseKeys::Action::open:
      openIndex(outcome.index);
      break;
    case VodBrowseKeys::Action::toToggle:
      m_toggleFocusNode.requestFocus();
      break;
    case VodBrowseKeys::Action::toCategories:
      focusSelectedCategory();
      break;
    case VodBrowseKeys::Action::move:
      setFocusedIndex(outcome.index);
      reportGridDebug();
      // The grid's keys reveal in whichever view is there; the list's only in the list.
      if (m_keysForGrid && m_gridState.attached()) m_gridState.revealFocusedCell();
      if (m_listState.attached()) m_listState.revealFocusedCell();
      // Focus is asked for even when the index stayed the same, so an arrow at an edge keeps focus
      // in the titles. The scope comes before the node inside it.
      m_gridScope.requestFocus();
      m_gridNode.requestFocus();
      break;
  }
  return outcome.handled;
}

void VodCatalogueScreenViewModel::openIndex(int index) {
  if (!m_source || m_disposed) return;
  // The test goes along so that work which outlasts this call can find out whether the screen
  // still exists.
  m_source->open(index, aliveTest());
}

// ---- the list ----------------------------------------------------------------------------------

void VodCatalogueScreenViewModel::onListChanged(VodCatalogueSource::ListChange change) {
  const auto list = m_source->list();
  if (list.searchQuery.empty() && !m_searchController.text().isEmpty()) {
    m_searchController.clear();  // a cleared query empties the field
  }
  // Rows and item counts are renewed before the index, so the index set below refers to the new
  // list.
  syncCategories();
  syncTiles();
  // The three index rules build on each other, and the last one that applies wins. A new selection
  // whose load ends in the same report, with 7 remembered of 20 titles, goes to 0 and then 7, and
  // the clamp leaves 7. A later search that leaves 5 titles brings it to 4.
  if (change.selectionChanged) setFocusedIndex(0);
  if (change.loadEnded && list.shownCount > 0 && list.selectedId) {
    setFocusedIndex(std::clamp(m_source->rememberedIndex(), 0, list.shownCount - 1));
    if (m_entryFocusPending) runAfterFrame([self = Self(this)] { self->applyTvEntryFocus(); });
  }
  if (change.shownChanged) {
    setFocusedIndex(list.shownCount == 0 ? 0 : std::clamp(m_focusedIndex, 0, list.shownCount - 1));
    reportGridDebug();
  }
  // Sent last, so that receivers read the rows and index already renewed.
  emit listChanged();
}

void VodCatalogueScreenViewModel::onSearchTextChanged() {
  if (!m_source || m_disposed) return;
  const std::string text = m_searchController.text().toStdString();
  // Stops the echo: text written into the field from the source's own query comes back through the
  // signal and must not start another search.
  if (text == m_source->list().searchQuery) return;
  m_source->search(text);
}

void VodCatalogueScreenViewModel::gridScrolled(double offset, double maxExtent) {
  if (!m_source || m_disposed) return;
  m_source->storeGridOffset(offset);
  // Holds on each scroll event near the end, so loadMore has to bear repeated calls. A maximum of
  // 0, when the titles do not fill the view, also gets here, so a short page asks for the next
  // one.
  if (offset >= maxExtent - kPagingReach) m_source->loadMore();
}

// ---- actions -----------------------------------------------------------------------------------

void VodCatalogueScreenViewModel::setBrowseLayout(Layout next) {
  // Choosing the current layout again keeps the focused title and the scroll position.
  if (!m_container || m_disposed || next == layout()) return;
  auto& notifier = m_container->notifier(frame::tvSettingsProvider);
  // Works on a copy of the whole settings, so that saving one field leaves the others as they are.
  data::TvExperienceSettings settings = notifier.state().settings;
  settings.vodCategoryBrowseLayout = next == Layout::TitleList
                                         ? data::VodCategoryBrowseLayout::list
                                         : data::VodCategoryBrowseLayout::grid;
  // The save runs on its own (the new layout is published at once): a slow disk does not hold
  // the focus back.
  notifier.update(settings);
  // A scroll offset in one layout does not match the other, so index and both views go back to the
  // start. Focus follows a frame later, when the new view can be there to take it.
  setFocusedIndex(0);
  m_gridState.jumpTo(0);
  m_listState.jumpTo(0);
  runAfterFrame([self = Self(this)] { self->focusGridColumn(true); });
}

void VodCatalogueScreenViewModel::reloadLists() {
  if (!m_source || m_disposed) return;
  reloadBoth(this);
}

void VodCatalogueScreenViewModel::refreshLists() {
  if (!m_source || m_disposed) return;
  // Unlike reloadLists, this starts both without waiting for either and does not mark the screen
  // busy.
  m_source->reloadCategories();
  m_source->refreshCategory();
}

QCoro::Task<void> VodCatalogueScreenViewModel::reloadBoth(Self self) {
  // A counter, not a flag, because reloads can overlap: two of them count 1, 2, 1, 0, and the
  // screen stays busy until the last ends.
  ++self->m_busy;
  emit self->busyChanged();
  co_await self->m_source->reloadCategories();
  // The count is left as it is when the screen is gone, as touching it would use a dead object.
  if (!alive(self)) co_return;
  co_await self->m_source->refreshCategory();
  if (!alive(self)) co_return;
  --self->m_busy;
  emit self->busyChanged();
}

}  // namespace tarvio::vod
