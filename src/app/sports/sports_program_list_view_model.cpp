/*
 * Shows today's programme as one flat list of section headings and event rows, and answers the
 * list's key, scroll and open calls. Each accepted provider answer is grouped by hour, split into
 * sections and flattened. The view then talks in event indexes, which skip the headings, and a
 * lookup table turns them into row numbers. Opening an event hands its index and the scroll offset
 * to the match center, and a restore request for this tab brings the focus back.
 */
#include "sports/sports_program_list_view_model.h"

#include <algorithm>
#include <utility>

#include <QTimer>

#include "frame/settings/app_preferences_provider.h"
#include "frame/startup/startup_providers.h"
#include "sports/sports_card_rules.h"
#include "sports/sports_hub_providers.h"
#include "ui/keys/tv_key.h"

namespace tarvio::sports {

using frame::SportsHubTab;

SportsProgramListViewModel::SportsProgramListViewModel(QObject* parent) : ScopedViewModel(parent) {}

SportsProgramListViewModel::SportsProgramListViewModel(support::state::ProviderContainer& container,
                                                       QObject* parent)
    : ScopedViewModel(container, parent) {
  attach(container);
}

SportsProgramListViewModel::~SportsProgramListViewModel() {
  // The listeners call into this object, so they must be gone before its rows and events are
  // destroyed.
  m_life.end();
  m_subscriptions.clear();
}

void SportsProgramListViewModel::servicesArrived(support::state::ProviderContainer& container) {
  attach(container);
}

void SportsProgramListViewModel::attach(support::state::ProviderContainer& c) {
  // Both the constructor and `servicesArrived` may come here; only the first call subscribes.
  if (m_c) return;
  m_c = &c;
  m_subscriptions.push_back(
      c.listen(sportsProgramTodayProvider, [this](const auto&, const auto&) { onEvents(); }));
  m_subscriptions.push_back(c.listen(sportHubRestoreRequestProvider,
                                     [this](const auto&, const auto&) { takeRestoreRequest(); }));
  // Heading texts are stored in the rows, so a change of the strings has to build the list again.
  m_subscriptions.push_back(
      c.listen(frame::appStringsProvider, [this](const auto&, const auto&) { onEvents(); }));
  onEvents();
}

QString SportsProgramListViewModel::stateText() const {
  if (!m_c) return {};
  return sportsTabStateText(*m_c, m_shown,
                            m_c->read(frame::appStringsProvider).sportsHubEmptyToday());
}

// When `readSportsTab` gives nothing, the list stays as it is. Each accepted answer emits
// `eventsReplaced`, even when the events are the same, and the rows are in place before either
// signal.
void SportsProgramListViewModel::onEvents() {
  auto read =
      readSportsTab(*m_c, m_c->read(sportsProgramTodayProvider), m_eventsKnown, "programToday");
  if (!read) return;
  const Shown shown = read->shown;
  const std::vector<SportsEvent> events = std::move(read->events);
  if (shown != Shown::Loading) m_eventsKnown = true;
  const auto* clock = m_c->read(frame::clockProvider);
  // Without a clock from the provider the system clock decides.
  const support::Clock& now = clock ? *clock : support::Clock::system();
  flatten(SportsProgramGrouper::group(events, now));
  if (shown != m_shown) {
    m_shown = shown;
    emit shownChanged();
  }
  emit eventsReplaced();
  if (!m_flatEvents.empty()) takeRestoreRequest();
}

// Fills the rows, `m_flatEvents` and `m_rowOfEvent` together; the last two always have equal
// length. Two sections with two events and one event give rows 0 to 4 with headings at 0 and 3, so
// `m_rowOfEvent` is [1, 2, 4].
void SportsProgramListViewModel::flatten(const std::vector<SportsProgramHourGroup>& groups) {
  const ui::AppStrings strings = m_c->read(frame::appStringsProvider);
  const auto* clock = m_c->read(frame::clockProvider);
  const auto sections =
      SportsProgramSections::fromHourGroups(groups, clock ? *clock : support::Clock::system());
  std::vector<SportsProgramRow> rows;
  m_flatEvents.clear();
  m_rowOfEvent.clear();
  for (const auto& section : sections) {
    const bool later = section.section == SportsProgramSection::later;
    SportsProgramRow heading;
    heading.heading = true;
    heading.headingText = later ? strings.sportsHubLater() : strings.sportsHubSoon();
    // The first heading has nothing above it to be set apart from.
    heading.spaceAbove = !rows.empty();
    rows.push_back(std::move(heading));
    for (const auto& event : section.events) {
      SportsProgramRow row;
      row.eventIndex = static_cast<int>(m_flatEvents.size());
      row.dimmed = later;
      row.clock = QString::fromStdString(SportsProgramSections::formatClock(event));
      row.homeTeam = QString::fromStdString(event.homeTeam);
      row.awayTeam = QString::fromStdString(event.awayTeam);
      row.teams = row.homeTeam + QStringLiteral("  ·  ") + row.awayTeam;
      row.league = QString::fromStdString(event.league);
      row.homeBadge = SportsCardRules::pictureOf(event.homeBadge);
      row.awayBadge = SportsCardRules::pictureOf(event.awayBadge);
      // Taken before the row is appended, when the size is still the index the row will get.
      m_rowOfEvent.push_back(static_cast<int>(rows.size()));
      m_flatEvents.push_back(event);
      rows.push_back(std::move(row));
    }
  }
  m_rows.setRows(std::move(rows));
}

// Steps by event, so the focus passes over headings. Up on the first event gives kToTabBar; down
// on the last gives kPass.
int SportsProgramListViewModel::key(int eventIndex, int qtKey, int modifiers) const {
  const auto key = ui::tvKeyOf(qtKey, Qt::KeyboardModifiers(modifiers));
  if (!key) return kPass;
  if (*key == ui::TvKey::arrowUp) return eventIndex <= 0 ? kToTabBar : eventIndex - 1;
  if (*key == ui::TvKey::arrowDown && eventIndex + 1 < eventCount()) return eventIndex + 1;
  return kPass;
}

// The range check makes -1 the answer for any index without an event, which `scrollFor` relies on.
int SportsProgramListViewModel::rowOf(int eventIndex) const {
  if (eventIndex < 0 || eventIndex >= eventCount()) return -1;
  return m_rowOfEvent[static_cast<std::size_t>(eventIndex)];
}

double SportsProgramListViewModel::scrollFor(int eventIndex, double maxExtent) const {
  const int row = rowOf(eventIndex);
  if (row < 0) return -1;
  // An estimate from a fixed row height, with headings counted as rows. The inner `max` keeps the
  // upper bound at 0 or more, because `std::clamp` needs its bounds in order.
  return std::clamp(row * kRowEstimate, 0.0, std::max(0.0, maxExtent));
}

// An index left over from a longer list is ignored.
void SportsProgramListViewModel::open(int eventIndex) {
  if (!m_c || eventIndex < 0 || eventIndex >= eventCount()) return;
  openSportHubMatchCenter(*m_c, m_flatEvents[static_cast<std::size_t>(eventIndex)], eventIndex,
                          SportsHubTab::programToday, m_scrollOffset);
}

void SportsProgramListViewModel::takeRestoreRequest() {
  if (!m_c) return;
  const auto request = m_c->read(sportHubRestoreRequestProvider);
  if (!request || request->tab != SportsHubTab::programToday) return;
  // An empty list holds the request only until a first answer is known; after that the request is
  // cleared even if there is no row to focus.
  if (m_flatEvents.empty() && !m_eventsKnown) return;
  int target = request->index;
  // The id wins over the stored index, so the focus follows an event that moved. If the id is
  // gone, the old index is used while it is still in range.
  for (std::size_t i = 0; i < m_flatEvents.size(); ++i) {
    if (m_flatEvents[i].id == request->eventId) target = static_cast<int>(i);
  }
  m_c->notifier(sportHubRestoreRequestProvider).set(std::nullopt);
  if (target >= 0 && target < eventCount()) {
    // A turn later: the view made with this model connects to it after the model's first list.
    const double offset = request->scrollOffset > 0 ? request->scrollOffset : 0;
    // With `this` as the timer's context, Qt drops the call if the model is destroyed before the
    // next turn.
    QTimer::singleShot(0, this, [this, target, offset] { emit restoreRequested(target, offset); });
  }
}

}  // namespace tarvio::sports
