/*
 * Turns the content counts into an ordered list of visible lanes and derives slot heights, focus
 * neighbours and scroll offsets from that order. New content, or docking and revealing the last
 * activity lane, goes through recompute(), which rebuilds the order and emits changed(); the
 * constructor's own connection then refreshes the slot rows. Focus events come in through hooks on
 * the coordinator and go out as signals and scroll requests. While last activity is focused, a
 * countdown runs that finally takes it out of the order; moving down from the live lane or a
 * direct focus request brings it back.
 */
#include "home/cosmic_home_view_model.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "frame/settings/settings_providers.h"
#include "home/home_focus_coordinator.h"
#include "support/state/provider_container.h"
#include "support/time/clock.h"
#include "ui/controls/tv_next_frame.h"
#include "ui/focus/tv_home_focus_registry.h"
#include "ui/strings/app_strings.h"

namespace tarvio::home {

namespace {

using Lane = HomeFocusLane;

// The shared counter gives each view model its own token, so the destructor clears the sidebar
// hooks under the token they were set with.
std::uint64_t nextSidebarOwner() {
  static std::atomic<std::uint64_t> next{0x636f736d00000000ULL};
  return ++next;
}

bool isBrowseLane(Lane lane) {
  switch (lane) {
    case Lane::topMovies:
    case Lane::topSeries:
    case Lane::recentlyAddedMovies:
    case Lane::recentlyAddedSeries:
    case Lane::continueMovies:
    case Lane::genreRecommendations:
      return true;
    default:
      return isGenreBrowseLane(lane);
  }
}

}  // namespace

CosmicHomeViewModel::CosmicHomeViewModel(QObject* parent)
    : CosmicHomeViewModel(support::Clock::steady(), parent) {}

CosmicHomeViewModel::CosmicHomeViewModel(const support::Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_sidebarOwner(nextSidebarOwner()) {
  ui::TvHomeFocusRegistry::setSidebarHooks([this] { emit sidebarEntered(); },
                                           [this] { emit sidebarLeft(); }, m_sidebarOwner);
  m_ticker.setInterval(kTickMs);
  connect(&m_ticker, &QTimer::timeout, this, &CosmicHomeViewModel::tick);
  // Before any QML binding hears the change, the boxes are up to date.
  connect(this, &CosmicHomeViewModel::changed, this, [this] { m_slots.setRows(buildSlots()); });
  // Runs after the connection above, so the first changed() already fills the slot rows.
  recompute();
}

// The sidebar and coordinator hooks capture this, so both are cleared before the object goes.
CosmicHomeViewModel::~CosmicHomeViewModel() {
  ui::TvHomeFocusRegistry::clearSidebarHooks(m_sidebarOwner);
  m_ticker.stop();
  if (m_coordinator) m_coordinator->clearHooks();
}

// Asks for fresh top content at most once per empty stretch. Unknown content neither asks nor
// clears the flag; only known, filled content re-arms it.
void CosmicHomeViewModel::setContent(const CosmicHomeContent& content) {
  const bool topWasEmpty =
      !m_content.topContentKnown || (m_content.topMovieCount == 0 && m_content.topSeriesCount == 0);
  const bool topIsEmpty =
      content.topContentKnown && content.topMovieCount == 0 && content.topSeriesCount == 0;
  if (content.topContentKnown && !topIsEmpty) m_topRefreshAsked = false;
  const bool askRefresh = topIsEmpty && topWasEmpty && !m_topRefreshAsked;
  if (content != m_content) {
    m_content = content;
    recompute();
  }
  // Comes last, with the flag set before the signal, so a handler that calls setContent() again
  // sees the new content and does not ask twice.
  if (askRefresh) {
    m_topRefreshAsked = true;
    emit topContentRefreshWanted();
  }
}

// The clamp works on 64 bits before narrowing, so a huge setting ends at kIdleDockMaxSec and does
// not wrap. A running countdown keeps the length it started with.
void CosmicHomeViewModel::setIdleDock(bool enabled, std::int64_t seconds) {
  m_idleDockEnabled = enabled;
  m_idleDockSeconds =
      static_cast<int>(std::clamp<std::int64_t>(seconds, kIdleDockMinSec, kIdleDockMaxSec));
  if (!enabled) cancelCountdown();
}

void CosmicHomeViewModel::bindSettings(support::state::ProviderContainer& container) {
  // The listener holds a guarded pointer and does nothing once the view model is gone.
  QPointer<CosmicHomeViewModel> self(this);
  m_settingsSub = container.listen(
      frame::tvSettingsProvider,
      [self](const auto&, const auto& next) {
        if (!self) return;
        self->setIdleDock(next.settings.cosmicHeroIdleDockEnabled,
                          next.settings.cosmicHeroIdleDockSec);
      },
      true);
}

// Language, window size and view height do not affect which lanes are listed, so these setters
// emit changed() without recompute().
void CosmicHomeViewModel::setLanguage(data::AppUiLanguage language) {
  if (m_language == language) return;
  m_language = language;
  emit changed();
}

void CosmicHomeViewModel::setWindowSize(const QSizeF& size) {
  if (m_window == size) return;
  m_window = size;
  emit changed();
}

void CosmicHomeViewModel::setViewHeight(qreal height) {
  if (m_viewHeight == height) return;
  m_viewHeight = height;
  emit changed();
}

HomeFocusCoordinator* CosmicHomeViewModel::coordinator() const { return m_coordinator; }

void CosmicHomeViewModel::setWindow(QQuickWindow* window) {
  if (m_frameWindow == window) return;
  m_frameWindow = window;
  emit collaboratorsChanged();
}

// The old coordinator loses its hooks before the pointer is replaced, because they would go on
// calling this object. Null just detaches.
void CosmicHomeViewModel::setCoordinator(HomeFocusCoordinator* coordinator) {
  if (m_coordinator == coordinator) return;
  if (m_coordinator) m_coordinator->clearHooks();
  m_coordinator = coordinator;
  emit collaboratorsChanged();
  if (!coordinator) return;
  HomeFocusHooks hooks;
  hooks.onLaneFocused = [this](Lane lane) { onLaneFocused(lane); };
  hooks.onCosmicDockRefocus = [this](Lane lane) { onDockRefocus(lane); };
  hooks.onCosmicFocusDown = [this](Lane lane, std::optional<Lane> below) {
    return handleFocusDown(lane, below);
  };
  hooks.onPrepareFocusLane = [this](Lane lane) { return prepareFocusLane(lane); };
  coordinator->setHooks(std::move(hooks));
}

// Builds the order from top to bottom. With 5 live channels, a series and a movie hero, no
// recommendations, genre counts 3, 0, 4 and 2 recent movies it gives topChannels, lastActivity,
// continueMovies, genre rows 0 and 2, recentlyAddedMovies, topMovies, topSeries.
void CosmicHomeViewModel::recompute() {
  const CosmicHomeContent& c = m_content;
  std::vector<Lane> order;
  if (c.liveChannelCount > 0) order.push_back(Lane::topChannels);
  // A loading last activity holds its place so that lanes below do not jump when it arrives; a
  // failed load gives the place up unless a series hero is there.
  const bool lastActivityPending = c.lastActivityLoading && !c.lastActivityFailed;
  if ((c.hasSeriesHero || lastActivityPending) && !m_collapsed) {
    order.push_back(Lane::lastActivity);
  }
  if (c.hasMovieHero) order.push_back(Lane::continueMovies);
  // A row without items gets no strip, so it gets no place either: the list offsets are the sums
  // of the slots above.
  if (c.recommendationCount > 0) order.push_back(Lane::genreRecommendations);
  for (int row = 0; row < static_cast<int>(c.genreRows.size()); ++row) {
    const auto lane = genreBrowseLane(row);
    // Rows beyond the last genre lane are dropped.
    if (!lane) break;
    if (c.genreRows[static_cast<std::size_t>(row)].itemCount > 0) order.push_back(*lane);
  }
  if (c.recentlyAddedMovieCount > 0) order.push_back(Lane::recentlyAddedMovies);
  if (c.recentlyAddedSeriesCount > 0) order.push_back(Lane::recentlyAddedSeries);
  // The two top lanes are listed even with no items, since they show a placeholder then.
  order.push_back(Lane::topMovies);
  order.push_back(Lane::topSeries);
  const bool moved = order != m_order;
  m_order = std::move(order);
  emit changed();
  // Lanes that come or go above the focused one move it: it stays under the hero.
  if (moved && m_focusedLane && inOrder(*m_focusedLane)) syncScrollTo(*m_focusedLane);
}

bool CosmicHomeViewModel::inOrder(Lane lane) const {
  return std::find(m_order.begin(), m_order.end(), lane) != m_order.end();
}

std::optional<Lane> CosmicHomeViewModel::neighbour(Lane lane, int step) const {
  const auto found = std::find(m_order.begin(), m_order.end(), lane);
  if (found == m_order.end()) return std::nullopt;
  // Signed arithmetic lets a step above the first lane become -1, which the range check turns into
  // none.
  const auto at = (found - m_order.begin()) + step;
  if (at < 0 || at >= static_cast<std::ptrdiff_t>(m_order.size())) return std::nullopt;
  return m_order[static_cast<std::size_t>(at)];
}

std::optional<Lane> CosmicHomeViewModel::laneAbove(Lane lane) const { return neighbour(lane, -1); }

std::optional<Lane> CosmicHomeViewModel::laneBelow(Lane lane) const { return neighbour(lane, 1); }

std::optional<Lane> CosmicHomeViewModel::focusLaneAbove(Lane lane) const {
  if (lane == Lane::topChannels) return std::nullopt;
  if (lane == Lane::continueMovies && inOrder(Lane::lastActivity)) return Lane::lastActivity;
  return laneAbove(lane);
}

std::optional<Lane> CosmicHomeViewModel::focusLaneBelow(Lane lane) const {
  // While docked, lastActivity is not in m_order and laneBelow() would find nothing, so
  // continueMovies is named directly.
  if (lane == Lane::lastActivity && m_content.hasMovieHero) return Lane::continueMovies;
  return laneBelow(lane);
}

// These heights serve both the slot rows and the sums in scrollOffsetForLane(), so offsets and
// boxes agree only while both read them here.
double CosmicHomeViewModel::slotHeight(Lane lane) {
  switch (lane) {
    case Lane::topChannels:
      return kLiveSlot;
    case Lane::lastActivity:
      return kLastActivitySlot;
    case Lane::continueMovies:
      return kContinueMoviesSlot;
    default:
      return kStripSlot;
  }
}

Lane CosmicHomeViewModel::layoutLane() const {
  // A lane that left the list (the docked last activity) cannot size the box.
  if (m_focusedLane && inOrder(*m_focusedLane)) return *m_focusedLane;
  return m_content.liveChannelCount > 0 ? Lane::topChannels : Lane::topMovies;
}

// The hero takes what the focused lane's slot leaves over, but at least kHeroMin. For example, a
// view of 1000 with padding 50, slot 300 and gap 20 leaves 630.
double CosmicHomeViewModel::heroHeight() const {
  const double available = m_viewHeight - paddingTop();
  return std::max(kHeroMin, available - layoutSlotHeight() - kHeroGap);
}

// Relies on the genre lanes having consecutive enum values: genreBrowse0 plus 3 is row 3. The
// pointer goes into m_content, so it must not be kept across setContent().
const CosmicHomeContent::GenreRow* CosmicHomeViewModel::genreRowOf(Lane lane) const {
  if (!isGenreBrowseLane(lane)) return nullptr;
  const auto row =
      static_cast<std::size_t>(static_cast<int>(lane) - static_cast<int>(Lane::genreBrowse0));
  return row < m_content.genreRows.size() ? &m_content.genreRows[row] : nullptr;
}

QString CosmicHomeViewModel::gutterLabelFor(Lane lane) const {
  const ui::AppStrings strings(m_language);
  if (const auto* row = genreRowOf(lane)) return row->title;
  switch (lane) {
    case Lane::genreRecommendations:
      return strings.recommendedForYou();
    case Lane::topChannels:
      return strings.liveTv();
    case Lane::lastActivity:
      return strings.lastActivity();
    case Lane::topMovies:
      return strings.topMovies();
    case Lane::topSeries:
      return strings.topSeries();
    case Lane::recentlyAddedMovies:
      return strings.recentlyAddedMovies();
    case Lane::recentlyAddedSeries:
      return strings.recentlyAddedSeries();
    case Lane::continueMovies:
      return strings.lastActivityMovies();
    default:
      return {};
  }
}

// Recently added lanes are capped at kRecentlyAddedShown. The last activity lanes fall to 0 here;
// their presence depends on the hero flags instead.
int CosmicHomeViewModel::itemCount(Lane lane) const {
  const CosmicHomeContent& c = m_content;
  if (const auto* row = genreRowOf(lane)) return row->itemCount;
  switch (lane) {
    case Lane::topChannels:
      return c.liveChannelCount;
    case Lane::genreRecommendations:
      return std::max(0, c.recommendationCount);
    case Lane::recentlyAddedMovies:
      return std::min(kRecentlyAddedShown, c.recentlyAddedMovieCount);
    case Lane::recentlyAddedSeries:
      return std::min(kRecentlyAddedShown, c.recentlyAddedSeriesCount);
    case Lane::topMovies:
      return c.topMovieCount;
    case Lane::topSeries:
      return c.topSeriesCount;
    default:
      return 0;
  }
}

bool CosmicHomeViewModel::showsPlaceholder(Lane lane) const {
  return (lane == Lane::topMovies || lane == Lane::topSeries) && itemCount(lane) == 0;
}

// At most one lane qualifies: the live lane needs channels to be listed, and recentlyAddedMovies
// qualifies only when there are none.
bool CosmicHomeViewModel::autofocusFirst(Lane lane) const {
  if (lane == Lane::topChannels) return inOrder(lane);
  return lane == Lane::recentlyAddedMovies && m_content.liveChannelCount == 0 && inOrder(lane);
}

// Sums the slots above the lane. Slots of 200 and 300 above give 500, cut to 400 if maxExtent is
// 400. The inner max keeps the clamp bounds in order for a negative extent; an unlisted lane has
// no offset.
std::optional<double> CosmicHomeViewModel::scrollOffsetForLane(Lane lane, double maxExtent) const {
  double offset = 0;
  for (const Lane before : m_order) {
    if (before == lane) return std::clamp(offset, 0.0, std::max(0.0, maxExtent));
    offset += slotHeight(before);
  }
  return std::nullopt;
}

std::optional<double> CosmicHomeViewModel::scrollJumpFor(Lane lane, double current,
                                                         double maxExtent) const {
  const auto target = scrollOffsetForLane(lane, maxExtent);
  if (!target || std::abs(*target - current) <= kScrollSlackPx) return std::nullopt;
  return target;
}

void CosmicHomeViewModel::setFocusedLane(Lane lane) {
  if (m_focusedLane == lane) return;
  m_focusedLane = lane;
  emit changed();
}

// The focused lane is stored before the scroll request, because it sizes the hero and listeners
// should scroll against the new layout.
void CosmicHomeViewModel::onLaneFocused(Lane lane) {
  if (lane == Lane::lastActivity && !m_collapsed) {
    startCountdown();
  } else {
    cancelCountdown();
  }
  if (isDockLane(lane)) {
    emit dockFocused(static_cast<int>(lane));
  } else if (isBrowseLane(lane)) {
    emit browseLaneFocused();
    m_revealed = false;
  }
  setFocusedLane(lane);
  syncScrollTo(lane);
}

void CosmicHomeViewModel::onDockRefocus(Lane lane) { emit dockFocused(static_cast<int>(lane)); }

bool CosmicHomeViewModel::coordinatorHas(Lane lane) const {
  return m_coordinator && m_coordinator->hasLane(lane);
}

void CosmicHomeViewModel::focusThroughCoordinator(Lane lane) {
  if (m_coordinator) m_coordinator->focusLane(lane);
}

// True means the key was dealt with here. With last activity docked, a down key from the live lane
// may only reveal it and leave focus in place; the next one then takes the m_revealed branch and
// moves focus there.
bool CosmicHomeViewModel::handleFocusDown(Lane lane, std::optional<Lane> requestedBelow) {
  if (!m_idleDockEnabled || !m_content.hasSeriesHero) return false;
  if (lane == Lane::topChannels && !m_collapsed) {
    if (!m_revealed) return false;
    m_revealed = false;
    if (coordinatorHas(Lane::lastActivity)) focusThroughCoordinator(Lane::lastActivity);
    return true;
  }
  if (lane == Lane::topChannels) {
    // Another registered lane named as the target wins, so the docked lane stays docked.
    if (requestedBelow && *requestedBelow != Lane::lastActivity &&
        coordinatorHas(*requestedBelow)) {
      focusThroughCoordinator(*requestedBelow);
      return true;
    }
    if (requestedBelow == Lane::lastActivity ||
        (!requestedBelow && coordinatorHas(Lane::lastActivity))) {
      revealLastActivity();
      return true;
    }
    return false;
  }
  if (lane == Lane::lastActivity) {
    cancelCountdown();
    m_revealed = false;
    if (requestedBelow && coordinatorHas(*requestedBelow)) {
      focusThroughCoordinator(*requestedBelow);
      return true;
    }
    return false;
  }
  return false;
}

// Focus waits a frame because the docked lane has just re-entered the order and its strip needs
// time to appear. True says that the focusing is taken care of.
bool CosmicHomeViewModel::prepareFocusLane(Lane lane) {
  if (lane != Lane::lastActivity || !m_collapsed) return false;
  revealLastActivity();
  afterFrame([this] { focusThroughCoordinator(Lane::lastActivity); });
  return true;
}

void CosmicHomeViewModel::afterFrame(std::function<void()> step) {
  if (m_frameWindow) {
    ui::TvNextFrame::after(m_frameWindow.data(), this, std::move(step));
  } else {
    // Without a window there is no frame to wait for, so the step runs on the next event loop
    // pass, and is dropped if this object is destroyed first.
    QTimer::singleShot(0, this, std::move(step));
  }
}

// Requested twice: at once, and again after a frame, when changed slots and hero height may have
// altered how far the list can scroll.
void CosmicHomeViewModel::syncScrollTo(Lane lane) {
  emit syncScrollRequested(static_cast<int>(lane));
  afterFrame([this, lane] { emit syncScrollRequested(static_cast<int>(lane)); });
}

bool CosmicHomeViewModel::idleDockActive() const {
  return m_idleDockEnabled && m_content.hasSeriesHero && !m_collapsed;
}

// Each start begins again from the full time; if docking does not apply, a running countdown is
// ended instead.
void CosmicHomeViewModel::startCountdown() {
  if (!idleDockActive()) return cancelCountdown();
  m_ticker.stop();
  m_countdownFrom = m_idleDockSeconds;
  m_countdownStartMs = m_clock.nowMs();
  m_countdown = m_countdownFrom;
  m_ticker.start();
  emit changed();
}

void CosmicHomeViewModel::cancelCountdown() {
  m_ticker.stop();
  if (!m_countdown) return;
  m_countdown.reset();
  emit changed();
}

void CosmicHomeViewModel::tick() {
  if (!m_countdown) return m_ticker.stop();
  // Time left comes from the clock, not from counting ticks, so late ticks do not stretch it.
  // Starting from 10, after 3.4 tick lengths the elapsed part is 3 and 7 remain.
  const auto elapsedSec = static_cast<int>((m_clock.nowMs() - m_countdownStartMs) / kTickMs);
  const int left = m_countdownFrom - elapsedSec;
  if (left <= 0) return collapseLastActivity();
  if (left == *m_countdown) return;
  m_countdown = left;
  emit changed();
}

void CosmicHomeViewModel::collapseLastActivity() {
  cancelCountdown();
  // Set before recompute(), which reads it to leave the lane out.
  m_collapsed = true;
  m_revealed = false;
  recompute();
  const auto remembered = m_coordinator ? m_coordinator->lastLane() : std::nullopt;
  syncScrollTo(remembered.value_or(Lane::topChannels));
}

// The order matters: recompute() must list the lane before its strip is revealed and scrolled to,
// and startCountdown() refuses to run while m_collapsed is set.
void CosmicHomeViewModel::revealLastActivity() {
  m_collapsed = false;
  m_revealed = true;
  recompute();
  if (m_coordinator) m_coordinator->revealStripForLane(Lane::lastActivity);
  syncScrollTo(Lane::lastActivity);
  startCountdown();
}

qreal CosmicHomeViewModel::scrollJumpValue(int lane, qreal current, qreal maxExtent) const {
  const auto value = homeFocusLaneFromInt(lane);
  const auto target = value ? scrollJumpFor(*value, current, maxExtent) : std::nullopt;
  // -1 stands for no jump; it cannot be mistaken for a target, as offsets are clamped to 0 or
  // more.
  return target.value_or(-1);
}

// Lists every slot, shown or not, in the same sequence as recompute(). A different sequence here
// would make the scroll offsets miss their boxes.
std::vector<Lane> CosmicHomeViewModel::slotLanes() {
  std::vector<Lane> lanes{Lane::topChannels, Lane::lastActivity, Lane::continueMovies,
                          Lane::genreRecommendations};
  for (int row = 0;; ++row) {
    const auto lane = genreBrowseLane(row);
    if (!lane) break;
    lanes.push_back(*lane);
  }
  for (const Lane lane :
       {Lane::recentlyAddedMovies, Lane::recentlyAddedSeries, Lane::topMovies, Lane::topSeries}) {
    lanes.push_back(lane);
  }
  return lanes;
}

std::vector<CosmicHomeLaneSlot> CosmicHomeViewModel::buildSlots() const {
  const auto value = [](std::optional<Lane> lane) { return lane ? static_cast<int>(*lane) : -1; };
  std::vector<CosmicHomeLaneSlot> out;
  for (const Lane lane : slotLanes()) {
    out.push_back({.laneId = lane,
                   .shown = inOrder(lane),
                   .slotHeight = slotHeight(lane),
                   .autofocusFirst = autofocusFirst(lane),
                   .focusLaneAbove = value(focusLaneAbove(lane)),
                   .focusLaneBelow = value(focusLaneBelow(lane))});
  }
  return out;
}

}  // namespace tarvio::home
