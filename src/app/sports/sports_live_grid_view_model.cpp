/*
 * Turns the live events and their matched TV channels into card rows for a QML grid, and answers
 * the grid's key, scroll and OK calls. Provider listeners drive it: new events, matches or strings
 * lead to a rebuild of the rows from the stored events and matches. Card indexes are positions in
 * the event list, which the rows follow one to one. The provider container must arrive, through
 * the constructor or later, before there is anything to show. Playback and the match center
 * receive the index and scroll offset, and a restore request brings such a position back.
 */
#include "sports/sports_live_grid_view_model.h"

#include <algorithm>
#include <utility>

#include <QCoroTask>
#include <QTimer>

#include "frame/settings/app_preferences_provider.h"
#include "frame/startup/startup_providers.h"
#include "sports/sport_hub_iptv_providers.h"
#include "sports/sport_hub_playback_launcher.h"
#include "sports/sports_card_rules.h"
#include "sports/sports_event_display.h"
#include "sports/sports_hub_premium_theme.h"
#include "sports/sports_hub_providers.h"
#include "sports/sports_world_cup.h"
#include "ui/focus/tv_grid_focus.h"
#include "ui/keys/tv_key.h"

namespace tarvio::sports {

using frame::SportsHubTab;

namespace {

QString text(const std::optional<std::string>& value) {
  return value ? QString::fromStdString(*value) : QString();
}

}  // namespace

SportsLiveGridViewModel::SportsLiveGridViewModel(QObject* parent) : ScopedViewModel(parent) {}

SportsLiveGridViewModel::SportsLiveGridViewModel(support::state::ProviderContainer& container,
                                                 QObject* parent)
    : ScopedViewModel(container, parent) {
  attach(container);
}

SportsLiveGridViewModel::~SportsLiveGridViewModel() {
  // Ending the life token first lets a coroutine still waiting on the picker or the launcher see
  // that this model is gone. The listeners capture `this`, so they are dropped before the members
  // they write to are destroyed.
  m_life.end();
  m_subscriptions.clear();
}

void SportsLiveGridViewModel::servicesArrived(support::state::ProviderContainer& container) {
  attach(container);
}

// Runs its body once, whichever of the constructor and `servicesArrived` comes first; a second
// pass would double each listener.
void SportsLiveGridViewModel::attach(support::state::ProviderContainer& c) {
  if (m_c) return;
  m_c = &c;
  m_subscriptions.push_back(
      c.listen(sportsLiveNowProvider, [this](const auto&, const auto&) { onEvents(); }));
  m_subscriptions.push_back(
      c.listen(sportHubLiveIptvMatchesProvider, [this](const auto&, const auto&) { onMatches(); }));
  m_subscriptions.push_back(c.listen(sportHubRestoreRequestProvider,
                                     [this](const auto&, const auto&) { takeRestoreRequest(); }));
  m_subscriptions.push_back(
      c.listen(frame::appStringsProvider, [this](const auto&, const auto&) { rebuild(); }));
  // Matches come first: the event list is still empty then, so the cards are built only once, in
  // `onEvents`, with the remembered matches at hand.
  onMatches();
  onEvents();
}

QString SportsLiveGridViewModel::stateText() const {
  if (!m_c) return {};
  return sportsTabStateText(*m_c, m_shown,
                            m_c->read(frame::appStringsProvider).sportsHubEmptyLive());
}

// When `readSportsTab` gives nothing, the present cards and state stay. Otherwise the rows are
// rebuilt before `shownChanged`, so a view that switches to the content finds the new cards.
void SportsLiveGridViewModel::onEvents() {
  auto read = readSportsTab(*m_c, m_c->read(sportsLiveNowProvider), m_eventsKnown, "liveNow");
  if (!read) return;
  const Shown shown = read->shown;
  const auto* clock = m_c->read(frame::clockProvider);
  std::vector<SportsEvent> events = SportsWorldCup::sortEventsFirst(
      std::move(read->events), clock ? *clock : support::Clock::system());
  // Every state but loading counts as an answer. From then on an empty list no longer holds back a
  // restore request.
  if (shown != Shown::Loading) m_eventsKnown = true;
  const auto idsOf = [](const std::vector<SportsEvent>& list) {
    std::vector<std::string> ids;
    for (const auto& e : list) ids.push_back(e.id);
    return ids;
  };
  // Compares ids in order. [7, 9] becoming [9, 7] counts as replaced, while a new score on the
  // same events only updates the rows.
  const bool replaced = idsOf(events) != idsOf(m_events);
  m_events = std::move(events);
  rebuild();
  if (shown != m_shown) {
    m_shown = shown;
    emit shownChanged();
  }
  if (replaced) emit eventsReplaced();
  if (!m_events.empty()) takeRestoreRequest();
}

void SportsLiveGridViewModel::onMatches() {
  const auto value = m_c->read(sportHubLiveIptvMatchesProvider);
  // An empty answer, a load and a failure keep the matches once found.
  if (value.isLoading() || value.hasError() || !value.hasValue() || value.value()->empty()) return;
  // Replaces the whole map; matches are not merged with the earlier ones.
  m_remembered = *value.value();
  rebuild();
}

// Once something is remembered, only that map is asked. An event missing from it has no match,
// even if the provider holds other entries. The match is returned as a copy, so it stays valid
// when the map is replaced.
std::optional<SportHubEventMatch> SportsLiveGridViewModel::matchOf(const std::string& id) const {
  const auto& map = [&]() -> const SportHubIptvMatcher::Matches& {
    if (!m_remembered.empty() || !m_c) return m_remembered;
    const auto value = m_c->read(sportHubLiveIptvMatchesProvider);
    static const SportHubIptvMatcher::Matches none;
    return value.hasValue() ? *value.value() : none;
  }();
  const auto it = map.find(id);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

// Keeps one row per event in the order of `m_events`, because `key` and `play` use the card index
// as an event index.
void SportsLiveGridViewModel::rebuild() {
  if (!m_c) return;
  const ui::AppStrings strings = m_c->read(frame::appStringsProvider);
  const bool romanian = strings.isRo();
  std::vector<SportsLiveCardRow> rows;
  rows.reserve(m_events.size());
  for (const auto& event : m_events) {
    SportsLiveCardRow row;
    const auto match = matchOf(event.id);
    const bool worldCup = SportsWorldCup::isWorldCupEvent(event);
    row.eventId = QString::fromStdString(event.id);
    row.homeTeam = QString::fromStdString(event.homeTeam);
    row.awayTeam = QString::fromStdString(event.awayTeam);
    row.score = SportsCardRules::scoreText(event);
    row.minute = text(event.minuteLabel());
    row.league = QString::fromStdString(event.league);
    row.contextLine = text(matchContextSubline(event, romanian));
    const SportsStatusBadgeLook status = SportsCardRules::statusBadge(event, romanian);
    row.statusText = status.text;
    row.statusBackground = status.background;
    row.statusColor = status.textColor;
    row.statusGlow = status.glow;
    row.worldCup = worldCup;
    row.dimmed = !event.isLive();
    row.picture = SportsCardRules::pictureOf(event.thumb);
    if (row.picture.isEmpty()) row.picture = SportsCardRules::pictureOf(event.poster);
    const auto look = SportsHubPremiumTheme::liveCardDecoration(row.dimmed, event.leagueId,
                                                                event.league, worldCup);
    // Reading the ends of an empty colour list would be undefined, so the gradient colours then
    // stay invalid. Of a longer list only the first and last colour are used.
    if (!look.background.colors.isEmpty()) {
      row.gradientFrom = look.background.colors.front();
      row.gradientTo = look.background.colors.back();
    }
    row.borderColor = look.borderColor;
    // The lines below dereference `match`, so `tvBadgeShown` must be true only when there is one.
    if (SportsCardRules::tvBadgeShown(match)) {
      row.tvBadge = true;
      row.tvBadgeText = strings.sportHubLiveChannelsCount(static_cast<int>(match->channels.size()));
      row.tvBadgeColor = SportsCardRules::tvBadgeColor(*match);
      if (!match->channels.empty()) {
        for (const auto& line : channelPreviewLines(*match)) {
          row.channelLines.push_back(QString::fromStdString(line));
        }
      }
    }
    rows.push_back(std::move(row));
  }
  m_cards.setRows(std::move(rows));
  // Announced even when the width is unchanged, because the badges in the new rows can change
  // `cardHeight`.
  emit layoutChanged();
}

void SportsLiveGridViewModel::setWindowWidth(double width) {
  // The comparison is relative, so rounding noise in the width causes no new layout.
  if (qFuzzyCompare(width, m_width)) return;
  m_width = width;
  emit layoutChanged();
}

int SportsLiveGridViewModel::columns() const { return SportsCardRules::gridColumns(m_width); }

// All cards share one height, so a single row with a TV badge changes it for the whole grid.
int SportsLiveGridViewModel::cardHeight() const {
  const bool anyBadge = std::any_of(m_cards.rows().begin(), m_cards.rows().end(),
                                    [](const SportsLiveCardRow& row) { return row.tvBadge; });
  return SportsCardRules::liveCardHeight(m_width, anyBadge);
}

// Up on the first row leaves the grid: with 4 columns, card 2 gives kToTabBar, while card 5 goes
// on to `gridArrow`. A target outside the list becomes kPass, so the view never gets an index
// without a card.
int SportsLiveGridViewModel::key(int index, int qtKey, int modifiers) const {
  const auto key = ui::tvKeyOf(qtKey, Qt::KeyboardModifiers(modifiers));
  if (!key) return kPass;
  if (*key == ui::TvKey::arrowUp && index < columns()) return kToTabBar;
  const int count = static_cast<int>(m_events.size());
  if (count == 0) return kPass;
  const int target = ui::TvGridFocus::gridArrow(columns(), index, count, *key);
  if (target < 0 || target >= count) return kPass;
  return target;
}

// Uses the same columns and card height as the layout; with other values the computed offset would
// miss the row.
double SportsLiveGridViewModel::scrollFor(int index, double offset, double viewport,
                                          double maxExtent) const {
  const auto target = ui::TvGridFocus::scrollIndexIntoView(
      columns(), ui::GridScrollPosition{offset, viewport, maxExtent}, index, cardHeight());
  return target ? *target : -1;
}

// The returned task is dropped on purpose: a QCoro task starts at once and runs on without an
// owner.
void SportsLiveGridViewModel::play(int index) { playFromCard(index); }

QCoro::Task<void> SportsLiveGridViewModel::playFromCard(int index) {
  if (!m_c || index < 0 || static_cast<std::size_t>(index) >= m_events.size()) co_return;
  // The event, the offset and the match are copied before the first wait, because the list can be
  // replaced and the grid scrolled while the picker is open.
  const SportsEvent event = m_events[static_cast<std::size_t>(index)];
  const double offset = m_scrollOffset;
  const auto match = matchOf(event.id);
  if (match && !match->channels.empty() && match->showBadge()) {
    if (match->channels.size() == 1) {
      co_await launch(event, match->channels, 0, index, offset);
      co_return;
    }
    // Only narrow windows ask here. A wide one falls through to the match center, as does an event
    // without a usable match.
    if (m_width < SportsCardRules::kWideWidth) {
      const auto life = m_life.watch();
      const ui::AppStrings strings = m_c->read(frame::appStringsProvider);
      const auto chosen = co_await m_picker.show(m_width, match->channels, event, strings);
      // The life token is tested before any member is touched again. No choice means that nothing
      // is opened.
      if (!life.alive() || !chosen) co_return;
      co_await launch(event, match->channels, *chosen, index, offset);
      co_return;
    }
  }
  openSportHubMatchCenter(*m_c, event, index, SportsHubTab::liveNow, offset);
}

// Event and channels are taken by value so that the coroutine owns them across its waits;
// references could outlive the caller's objects.
QCoro::Task<void> SportsLiveGridViewModel::launch(SportsEvent event,
                                                  std::vector<SportHubChannelMatch> channels,
                                                  int position, int index, double scrollOffset) {
  co_await SportHubPlaybackLauncher::launchPlaylist(
      *m_c, m_life.watch(), frame::GateCaller(this), std::move(event), std::move(channels),
      position, SportsHubTab::liveNow, index, scrollOffset, false);
}

void SportsLiveGridViewModel::takeRestoreRequest() {
  if (!m_c) return;
  const auto request = m_c->read(sportHubRestoreRequestProvider);
  if (!request || request->tab != SportsHubTab::liveNow) return;
  // Held until the events are here: the request of a return may come before the first list.
  if (m_events.empty() && !m_eventsKnown) return;
  // The index is only a fallback for an event that has left the list. With index 5 and the event
  // now at position 2, the target is 2; if the event is gone, it stays 5 and is dropped when there
  // are only 4 cards.
  int target = request->index;
  for (std::size_t i = 0; i < m_events.size(); ++i) {
    if (m_events[i].id == request->eventId) target = static_cast<int>(i);
  }
  // Cleared before the signal and also when no card fits, so one request is used at most once. A
  // listener woken by this finds no request and returns.
  m_c->notifier(sportHubRestoreRequestProvider).set(std::nullopt);
  if (target >= 0 && static_cast<std::size_t>(target) < m_events.size()) {
    // A turn later: the view made with this model connects to it after the model's first list.
    const double offset = request->scrollOffset > 0 ? request->scrollOffset : 0;
    QTimer::singleShot(0, this, [this, target, offset] { emit restoreRequested(target, offset); });
  }
}

}  // namespace tarvio::sports
