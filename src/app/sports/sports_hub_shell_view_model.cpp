/*
 * Joins the hub's page to the providers: the getters read the container on demand, and listeners
 * emit the matching change signals. Container and window may arrive in either order; once both are
 * there, the first drawn frame activates the session, starts warming the cache and enters the
 * current tab. Tab changes by key go through selectTab, which closes the match center, sets the
 * tab and then enters it. A return from playback sets the tab itself and hands the old position to
 * the content as a restore request. Before attach, the getters that need the container give empty
 * values, false or index 0.
 */
#include "sports/sports_hub_shell_view_model.h"

#include <memory>
#include <utility>

#include "frame/settings/app_preferences_provider.h"
#include "sports/sports_hub_providers.h"
#include "sports/sports_hub_tab_bar_keys.h"
#include "ui/controls/tv_next_frame.h"
#include "ui/focus/tv_shell_back_handler.h"
#include "ui/keys/player_back_guard.h"

namespace tarvio::sports {

using frame::SportsHubTab;

namespace {

// Takes the shared pointer by value, so the coroutine keeps the repository alive until the open
// ends, even if the session drops it meanwhile. The caller does not await it, so an error has to
// end here.
QCoro::Task<void> warmQuietly(std::shared_ptr<SportsHubRepository> repository) {
  try {
    co_await repository->warmCacheLayer();
  } catch (...) {
    // A cold cache only makes the first read slower.
  }
}

}  // namespace

SportsHubShellViewModel::SportsHubShellViewModel(QObject* parent) : ScopedViewModel(parent) {}

SportsHubShellViewModel::SportsHubShellViewModel(support::state::ProviderContainer& container,
                                                 QObject* parent)
    : ScopedViewModel(container, parent) {
  attach(container);
}

// The listeners capture this, so they go before the deactivation, whose provider changes could
// otherwise emit signals from an object being destroyed. A page closed before its first frame has
// activated nothing and skips the deactivation.
SportsHubShellViewModel::~SportsHubShellViewModel() {
  m_life.end();
  m_subscriptions.clear();
  if (m_c && m_activated) deactivateSportsHubSession(*m_c);
}

void SportsHubShellViewModel::servicesArrived(support::state::ProviderContainer& container) {
  attach(container);
}

// Works once: a later container is ignored, so there is one set of listeners and m_c does not
// change again.
void SportsHubShellViewModel::attach(support::state::ProviderContainer& c) {
  if (m_c) return;
  m_c = &c;
  if (const auto diagnostics = c.read(sportsHubDiagnosticsProvider)) diagnostics->onOpenStart();
  m_subscriptions.push_back(c.listen(frame::appStringsProvider,
                                     [this](const auto&, const auto&) { emit stringsChanged(); }));
  m_subscriptions.push_back(c.listen(
      sportsHubTabProvider, [this](const auto&, const auto&) { emit selectedIndexChanged(); }));
  m_subscriptions.push_back(c.listen(sportHubMatchCenterProvider, [this](const auto&, const auto&) {
    emit matchCenterOpenChanged();
  }));
  // Lowering the flag is a change too; the test for true keeps it from starting a second return.
  m_subscriptions.push_back(
      c.listen(frame::sportHubReturnFocusProvider, [this](const auto&, const bool& raised) {
        if (raised) onReturnFocus();
      }));
  // The player closed before this page was made (the player replaces the hub): the flag was
  // raised before anyone here listened.
  if (c.read(frame::sportHubReturnFocusProvider)) onReturnFocus();
  // Bindings evaluated before the container came saw empty text and index 0; these signals make
  // them read again.
  emit stringsChanged();
  emit selectedIndexChanged();
  emit matchCenterOpenChanged();
  scheduleFirstFrame();
}

void SportsHubShellViewModel::setWindow(QQuickWindow* window) {
  if (window == m_window) return;
  m_window = window;
  emit windowChanged();
  scheduleFirstFrame();
}

// Called by both attach and setWindow: the one that comes second finds container and window and
// requests the frame. The flag keeps it to one request, even if the window is replaced later.
void SportsHubShellViewModel::scheduleFirstFrame() {
  if (m_firstFrameScheduled || !m_c || !m_window) return;
  m_firstFrameScheduled = true;
  ui::TvNextFrame::after(m_window.data(), this, [this] { firstFrameShown(); });
}

// Without a window there is no frame to wait for, so the step runs before this returns. Callers
// must therefore finish their own state changes first.
void SportsHubShellViewModel::afterNextFrame(std::function<void()> step) {
  if (m_window) {
    ui::TvNextFrame::after(m_window.data(), this, std::move(step));
  } else {
    step();
  }
}

void SportsHubShellViewModel::firstFrameShown() {
  if (!m_c || m_activated) return;
  // Set here as well for a direct call, so that a window given later does not request another
  // frame.
  m_firstFrameScheduled = true;
  m_activated = true;
  if (const auto diagnostics = m_c->read(sportsHubDiagnosticsProvider)) diagnostics->onOpenReady();
  // Must come before the repository read and the tab entry: outside a session there is no
  // repository and the tabs give their idle values.
  activateSportsHubSession(*m_c);
  if (auto repository = m_c->read(sportsHubRepositoryProvider)) {
    warmQuietly(std::move(repository));  // not awaited
  }
  const SportsHubTab tab = m_c->read(sportsHubTabProvider);
  if (const auto diagnostics = m_c->read(sportsHubDiagnosticsProvider)) {
    diagnostics->onTabSwitch("home", frame::sportsHubTabName(tab));
  }
  onSportsHubTabEntered(*m_c, tab);
}

QString SportsHubShellViewModel::title() const {
  return m_c ? m_c->read(frame::appStringsProvider).sportsHubTitle() : QString();
}

// The order is that of the tab indices, 0 for live to 3 for standings, which selectedIndex, tabKey
// and selectTab share; reordering the labels alone would name the wrong tabs.
QStringList SportsHubShellViewModel::tabLabels() const {
  if (!m_c) return {};
  const ui::AppStrings strings = m_c->read(frame::appStringsProvider);
  return {strings.sportsHubLiveNow(), strings.sportsHubProgramToday(),
          strings.sportsHubCompetitions(), strings.sportsHubStandings()};
}

QString SportsHubShellViewModel::refreshText() const {
  return m_c ? m_c->read(frame::appStringsProvider).sportsHubRefresh() : QString();
}

QString SportsHubShellViewModel::loadingText() const {
  return m_c ? m_c->read(frame::appStringsProvider).sportsHubLoading() : QString();
}

// Gives -1 if the provider's tab lies outside the bar's range.
int SportsHubShellViewModel::selectedIndex() const {
  return m_c ? SportsHubTabBarKeys::indexOf(m_c->read(sportsHubTabProvider)) : 0;
}

bool SportsHubShellViewModel::matchCenterOpen() const {
  return m_c && m_c->read(sportHubMatchCenterProvider).has_value();
}

// Folds an action into one number for the page: unhandled gives kPass whatever the focus says,
// handled with focus 4 gives 4, and handled with kStay gives kHandled.
int SportsHubShellViewModel::applyAction(int focus, bool handled) {
  if (!handled) return kPass;
  return focus == SportsHubTabBarAction::kStay ? kHandled : focus;
}

// The switch happens before the answer returns: Right on tab 1 selects tab 2, then returns 2 as
// the button to focus.
int SportsHubShellViewModel::tabKey(int index, int qtKey, int modifiers) {
  const auto key = ui::tvKeyOf(qtKey, Qt::KeyboardModifiers(modifiers));
  if (!key) return kPass;
  const SportsHubTabBarAction action = SportsHubTabBarKeys::onTab(index, *key);
  if (action.choose) selectTab(static_cast<int>(*action.choose));
  if (action.moveDown) emit focusContentRequested();
  return applyAction(action.focus, action.handled);
}

int SportsHubShellViewModel::refreshKey(int qtKey, int modifiers) {
  const auto key = ui::tvKeyOf(qtKey, Qt::KeyboardModifiers(modifiers));
  if (!key) return kPass;
  // The selected index goes in so that Down can lead back to the tab in use.
  const SportsHubTabBarAction action = SportsHubTabBarKeys::onRefresh(selectedIndex(), *key);
  if (action.choose) selectTab(static_cast<int>(*action.choose));
  if (action.refresh) refresh();
  return applyAction(action.focus, action.handled);
}

void SportsHubShellViewModel::selectTab(int index) {
  if (!m_c || index < 0 || index >= SportsHubTabBarKeys::kTabCount) return;
  const SportsHubTab tab = SportsHubTabBarKeys::tabAt(index);
  const SportsHubTab before = m_c->read(sportsHubTabProvider);
  // Choosing the tab already shown ends here, so it neither reads the data again nor closes an
  // open match center.
  if (tab == before) return;
  // The plain close, not closeMatchCenter: that one would raise a restore request for the tab
  // being left.
  closeSportHubMatchCenter(*m_c);
  if (const auto diagnostics = m_c->read(sportsHubDiagnosticsProvider)) {
    diagnostics->onTabSwitch(frame::sportsHubTabName(before), frame::sportsHubTabName(tab));
  }
  m_c->notifier(sportsHubTabProvider).set(tab);
  onSportsHubTabEntered(*m_c, tab);
  afterNextFrame([this] { emit focusContentRequested(); });
}

void SportsHubShellViewModel::refresh() {
  if (m_c) refreshSportsHubTab(*m_c, m_c->read(sportsHubTabProvider));
}

bool SportsHubShellViewModel::back() {
  if (m_c) {
    // Holds a copy of the session, because closeMatchCenter still reads it after closing the one
    // in the provider. The early return lets one Back close the match center and leave the tab
    // rules alone.
    if (const auto session = m_c->read(sportHubMatchCenterProvider)) {
      closeMatchCenter(*m_c, *session);
      ui::PlayerBackGuard::suppressShellBack();
      return true;
    }
  }
  return ui::tvSimpleTabBackHandler().back();
}

bool SportsHubShellViewModel::leftEdge() { return ui::tvSimpleTabBackHandler().leftEdge(); }

void SportsHubShellViewModel::closeMatchCenter(support::state::ProviderContainer& c,
                                               const SportHubMatchCenterSession& session) {
  closeSportHubMatchCenter(c);
  c.notifier(sportHubRestoreRequestProvider)
      .set(frame::SportHubReturnContext{session.tab, session.event.id, session.index,
                                        session.scrollOffset, false});
}

void SportsHubShellViewModel::onReturnFocus() {
  if (!m_c) return;
  // Lowered even when nothing is pending, so that the next return raises it anew and the listener
  // sees a change.
  m_c->notifier(frame::sportHubReturnFocusProvider).set(false);
  const auto pending = m_c->read(frame::sportHubPendingReturnProvider);
  if (!pending) return;
  // Set directly, since selectTab would also close the match center and request focus for the
  // content, which is the restore request's task here.
  if (pending->tab != m_c->read(sportsHubTabProvider)) {
    m_c->notifier(sportsHubTabProvider).set(pending->tab);
    onSportsHubTabEntered(*m_c, pending->tab);
  }
  // The context is copied because the step may run a frame later and clears the pending return
  // itself.
  afterNextFrame([this, context = *pending] {
    // If the playback was not started from the match center, an open one is left as it is.
    if (context.fromMatchCenter && m_c->read(sportHubMatchCenterProvider).has_value()) {
      closeSportHubMatchCenter(*m_c);
    }
    m_c->notifier(sportHubRestoreRequestProvider).set(context);
    frame::clearSportHubPendingReturn(*m_c);
    ui::PlayerBackGuard::suppressShellBack();
  });
}

}  // namespace tarvio::sports
