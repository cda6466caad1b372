/*
 * Feeds the standings tab from the container's providers: one list of league chips, one list of
 * table lines and a state that says which view to show. Choosing a chip sets the selected league
 * and invalidates the standings; the listeners set up in attach then rebuild the chips and the
 * lines. The league and row count last shown are remembered, so a reload of the same league can
 * keep its table and a real change of rows can be signalled. Key handling works on chip and row
 * numbers and returns either a target or one of the negative answers.
 */
#include "sports/sports_standings_view_model.h"

#include <algorithm>
#include <utility>

#include "frame/settings/app_preferences_provider.h"
#include "frame/startup/startup_providers.h"
#include "sports/sports_card_rules.h"
#include "sports/sports_hub_premium_theme.h"
#include "sports/sports_hub_providers.h"
#include "sports/sports_tab_content.h"
#include "sports/sports_world_cup.h"
#include "sports/sports_world_cup_standings.h"
#include "ui/keys/tv_key.h"

namespace tarvio::sports {

namespace {

const QString kAbsent = QStringLiteral("—");

// A missing count shows as a dash, so it can't be mistaken for a real 0.
QString number(const std::optional<std::int64_t>& value) {
  return value ? QString::number(*value) : kAbsent;
}

SportsStandingLine lineOf(const SportsStandingRow& row, int rowIndex) {
  SportsStandingLine line;
  line.rowIndex = rowIndex;
  line.rank = QString::number(row.rank);
  line.team = QString::fromStdString(row.team);
  line.badge = SportsCardRules::pictureOf(row.badge);
  line.played = number(row.played);
  line.goalDifference = QString::fromStdString(row.goalDifferenceLabel());
  line.points = number(row.points);
  return line;
}

}  // namespace

SportsStandingsViewModel::SportsStandingsViewModel(QObject* parent) : ScopedViewModel(parent) {}

SportsStandingsViewModel::SportsStandingsViewModel(support::state::ProviderContainer& container,
                                                   QObject* parent)
    : ScopedViewModel(container, parent) {
  attach(container);
}

// The callbacks hold this object, so their subscriptions go first, while the members they use
// still exist.
SportsStandingsViewModel::~SportsStandingsViewModel() { m_subscriptions.clear(); }

void SportsStandingsViewModel::servicesArrived(support::state::ProviderContainer& container) {
  attach(container);
}

void SportsStandingsViewModel::attach(support::state::ProviderContainer& c) {
  // The first container stays for good; a second call would otherwise register each listener
  // twice.
  if (m_c) return;
  m_c = &c;
  const auto* clock = c.read(frame::clockProvider);
  // Read once and before rebuildChips, which makes one chip per league in this order. Chip indexes
  // are therefore indexes into this list too.
  m_leagues = SportsWorldCup::standingsLeagues(clock ? *clock : support::Clock::system());
  m_subscriptions.push_back(c.listen(sportsSelectedStandingsLeagueProvider,
                                     [this](const auto&, const auto&) { rebuildChips(); }));
  m_subscriptions.push_back(
      c.listen(sportsStandingsProvider, [this](const auto&, const auto&) { onStandings(); }));
  // The state text is read afresh on shownChanged, so new strings need only the signal and no
  // rebuild.
  m_subscriptions.push_back(c.listen(frame::appStringsProvider,
                                     [this](const auto&, const auto&) { emit shownChanged(); }));
  // The first fill is made directly, so the tab has its chips and state without waiting for a
  // provider to change.
  rebuildChips();
  onStandings();
}

QString SportsStandingsViewModel::stateText() const {
  if (!m_c) return {};
  const ui::AppStrings strings = m_c->read(frame::appStringsProvider);
  switch (m_shown) {
    case Shown::Loading:
      return strings.sportsHubLoading();
    case Shown::Empty:
      return strings.sportsHubEmptyStandings();
    case Shown::WorldCupUnavailable:
      return strings.sportsHubWorldCupStandingsUnavailable();
    case Shown::Table:
    case Shown::Groups:
      break;
  }
  return {};
}

void SportsStandingsViewModel::rebuildChips() {
  const std::string selected = m_c->read(sportsSelectedStandingsLeagueProvider);
  std::vector<SportsLeagueChipRow> rows;
  rows.reserve(m_leagues.size());
  for (const auto& league : m_leagues) {
    SportsLeagueChipRow row;
    row.leagueId = QString::fromStdString(league.id);
    row.name = QString::fromStdString(league.name);
    row.badge = SportsCardRules::pictureOf(league.badge);
    row.selected = league.id == selected;
    const QList<QColor> colours = SportsHubPremiumTheme::leagueGradient(league.id);
    row.gradientFrom = colours.front();
    row.gradientTo = colours.back();
    rows.push_back(std::move(row));
  }
  // Compared before setRows replaces the old count. A mere change of selection keeps the number of
  // chips and sends chipsChanged alone.
  const bool resized = rows.size() != static_cast<std::size_t>(m_chips.count());
  m_chips.setRows(std::move(rows));
  emit chipsChanged();
  if (resized) emit chipsReplaced();
}

int SportsStandingsViewModel::selectedChip() const {
  const auto& rows = m_chips.rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].selected) return static_cast<int>(i);
  }
  return -1;
}

int SportsStandingsViewModel::firstChip() const {
  if (m_chips.count() == 0) return -1;
  // Without a selected chip the search gives −1, which is raised to 0, the first chip.
  return std::max(0, selectedChip());
}

void SportsStandingsViewModel::selectLeague(const std::string& leagueId) {
  if (!m_c) return;
  // The choice is set before the table is invalidated, because onStandings reads both and must
  // find the new league. Choosing the current league again also asks for a reload.
  m_c->notifier(sportsSelectedStandingsLeagueProvider).set(leagueId);
  m_c->invalidate(sportsStandingsProvider);
}

void SportsStandingsViewModel::chooseChip(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_leagues.size()) return;
  selectLeague(m_leagues[static_cast<std::size_t>(index)].id);
}

int SportsStandingsViewModel::chipKey(int index, int qtKey, int modifiers) {
  const auto key = ui::tvKeyOf(qtKey, Qt::KeyboardModifiers(modifiers));
  if (!key) return kPass;
  const int last = static_cast<int>(m_leagues.size()) - 1;
  int target = kPass;
  if (*key == ui::TvKey::arrowUp) return kToTabBar;
  if (*key == ui::TvKey::arrowLeft && index > 0) target = index - 1;
  if (*key == ui::TvKey::arrowRight && index < last) target = index + 1;
  // Moving along the picker chooses the league at once, without OK. With five leagues, right on
  // chip 4 or left on chip 0 leaves the target at kPass and chooses nothing.
  if (target >= 0) chooseChip(target);
  return target;
}

int SportsStandingsViewModel::rowKey(int rowIndex, int qtKey, int modifiers) const {
  const auto key = ui::tvKeyOf(qtKey, Qt::KeyboardModifiers(modifiers));
  if (!key) return kPass;
  // Row numbers leave headers out, so a step from the last row of one group lands on the first row
  // of the next. Up from row 0 leaves the table, while down on the last row is passed on.
  if (*key == ui::TvKey::arrowUp) return rowIndex > 0 ? rowIndex - 1 : kAbove;
  if (*key == ui::TvKey::arrowDown && rowIndex + 1 < m_rowCount) return rowIndex + 1;
  return kPass;
}

// Turns a row number into a list position by search, since headers shift the two apart. With a
// header, rows 0 to 3 and a second header in front, row 4 stands at position 6.
int SportsStandingsViewModel::lineOfRow(int rowIndex) const {
  const auto& rows = m_lines.rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].header && rows[i].rowIndex == rowIndex) return static_cast<int>(i);
  }
  return -1;
}

void SportsStandingsViewModel::onStandings() {
  const auto value = m_c->read(sportsStandingsProvider);
  const std::string league = m_c->read(sportsSelectedStandingsLeagueProvider);
  // Both parts are needed: something other than the loading state must be on show, and it must
  // belong to the league now selected. After a switch the old table gives way to the loading text.
  const bool shownBefore = m_shown != Shown::Loading && league == m_shownLeague;
  // A reload of the shown league keeps its table until the answer.
  if (value.isLoading() && shownBefore) return;
  // Before the hub's session opens the provider gives its idle value, not the league's table.
  if (value.isLoading() || !m_c->read(sportsHubSessionActiveProvider) ||
      (!value.hasError() && !value.hasValue())) {
    setLines({}, 0, Shown::Loading);
    return;
  }
  const bool worldCup = SportsWorldCup::isWorldCupLeague(league);
  std::vector<SportsStandingRow> rows;
  // Without an error a value is certain here, as the check above has returned for the case with
  // neither.
  if (!value.hasError()) rows = *value.value();
  reportSportsTabShown(*m_c, "standings", value.hasError(), static_cast<int>(rows.size()));
  // Taken before the remembered league and row count are overwritten. A reload with equal row
  // count and league is not signalled as replaced, even if the figures differ.
  const bool resized = static_cast<int>(rows.size()) != m_rowCount || league != m_shownLeague;
  m_shownLeague = league;
  std::vector<SportsStandingLine> lines;
  Shown shown = Shown::Table;
  // An error shows the empty state for the World Cup as well; its own note appears only when the
  // answer arrived without rows.
  if (value.hasError() || (rows.empty() && !worldCup)) {
    shown = Shown::Empty;
  } else if (rows.empty()) {
    shown = Shown::WorldCupUnavailable;
  } else if (worldCup && SportsWorldCupStandings::hasGroups(rows)) {
    shown = Shown::Groups;
    // Group lines get no zone colours and keep the defaults. A World Cup answer without groups
    // takes the ordinary table branch below.
    for (const auto& item : SportsWorldCupStandings::flatten(rows)) {
      if (item.isHeader) {
        SportsStandingLine header;
        header.header = true;
        header.groupLabel = QString::fromStdString(item.groupLabel);
        lines.push_back(std::move(header));
      } else {
        lines.push_back(lineOf(item.row, item.rowIndex));
      }
    }
  } else {
    const int count = static_cast<int>(rows.size());
    for (int i = 0; i < count; ++i) {
      const auto& row = rows[static_cast<std::size_t>(i)];
      SportsStandingLine line = lineOf(row, i);
      const int rank = static_cast<int>(row.rank);
      // The zone follows the rank in the data, not the position in the list, together with the
      // number of rows.
      const StandingZone zone = SportsHubPremiumTheme::standingZone(league, rank, count);
      line.accent = SportsHubPremiumTheme::standingZoneAccent(league, rank, count);
      line.champion = zone == StandingZone::champion;
      line.trophy = line.champion;
      // Only these two zones colour the rank number. The champion has the accent and the trophy,
      // but its number stays white.
      if (zone == StandingZone::ucl || zone == StandingZone::relegation)
        line.rankColor = line.accent;
      lines.push_back(std::move(line));
    }
  }
  setLines(std::move(lines), static_cast<int>(rows.size()), shown);
  // Sent after setLines, so a receiver that looks up a row finds the new lines.
  if (resized) emit rowsReplaced();
}

void SportsStandingsViewModel::setLines(std::vector<SportsStandingLine> lines, int rowCount,
                                        Shown shown) {
  m_lines.setRows(std::move(lines));
  m_rowCount = rowCount;
  // Forgetting the league makes the next answer for a named league count as replaced, even if it
  // has no rows.
  if (shown == Shown::Loading) m_shownLeague.clear();
  m_shown = shown;
  // Lines, row count and state are all in place before the signal, so its receivers read values
  // that belong together.
  emit shownChanged();
}

}  // namespace tarvio::sports
