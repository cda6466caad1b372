/*
 * Feeds the competitions tab: it listens to the featured competitions, turns their answer into
 * grid tiles and an optional World Cup hero, and maps key presses to a focus move or a choice. The
 * leagues in m_grid and the rows in m_tiles are replaced together and in the same order, so one
 * index from the view serves both. Tiles and hero both end in onLeagueTap(), which decides whether
 * standings open. Until a container is attached, the loading text is empty and taps do nothing.
 */
#include "sports/sports_competitions_view_model.h"

#include <algorithm>
#include <utility>

#include "frame/settings/app_preferences_provider.h"
#include "frame/startup/startup_providers.h"
#include "sports/sports_card_rules.h"
#include "sports/sports_featured_competitions.h"
#include "sports/sports_hub_premium_theme.h"
#include "sports/sports_hub_providers.h"
#include "sports/sports_world_cup.h"
#include "ui/focus/tv_grid_focus.h"
#include "ui/keys/tv_key.h"

namespace tarvio::sports {

namespace {

// Falls back on the system clock when the provider holds none.
const support::Clock& clockOf(support::state::ProviderContainer& c) {
  const auto* clock = c.read(frame::clockProvider);
  return clock ? *clock : support::Clock::system();
}

}  // namespace

SportsCompetitionTileRow SportsCompetitionTileRow::of(const SportsLeague& league) {
  SportsCompetitionTileRow row;
  row.leagueId = QString::fromStdString(league.id);
  row.name = QString::fromStdString(league.name);
  row.sport = QString::fromStdString(league.sport);
  row.badge = SportsCardRules::pictureOf(league.badge);
  row.picture = SportsCardRules::pictureOf(league.heroImage());
  if (row.picture.isEmpty()) row.blurredBadge = row.badge;
  row.worldCup = SportsWorldCup::isWorldCupLeague(league.id, league.name);
  row.gradientColors = row.worldCup ? SportsHubPremiumTheme::worldCupGradient()
                                    : SportsHubPremiumTheme::leagueGradient(league.id);
  // The stops are picked before the closing colour is added, because that changes the size: three
  // colours plus the near-black take four stops, two take three.
  row.gradientStops =
      row.gradientColors.size() >= 3 ? QList<double>{0, 0.32, 0.58, 1} : QList<double>{0, 0.48, 1};
  row.gradientColors.push_back(QColor::fromRgb(0x05, 0x08, 0x0C, 0xEE));
  return row;
}

int SportsCompetitionsViewModel::gridColumns(double windowWidth) {
  return windowWidth >= kThreeColumnWidth ? 3 : 2;
}

SportsCompetitionsViewModel::SportsCompetitionsViewModel(QObject* parent)
    : ScopedViewModel(parent) {}

SportsCompetitionsViewModel::SportsCompetitionsViewModel(
    support::state::ProviderContainer& container, QObject* parent)
    : ScopedViewModel(container, parent) {
  attach(container);
}

// The callbacks hold `this`, so the subscriptions go before the other members.
SportsCompetitionsViewModel::~SportsCompetitionsViewModel() { m_subscriptions.clear(); }

void SportsCompetitionsViewModel::servicesArrived(support::state::ProviderContainer& container) {
  attach(container);
}

void SportsCompetitionsViewModel::attach(support::state::ProviderContainer& c) {
  // The first container stays for the object's life; a second call would otherwise subscribe
  // twice.
  if (m_c) return;
  m_c = &c;
  m_subscriptions.push_back(c.listen(sportsFeaturedCompetitionsProvider,
                                     [this](const auto&, const auto&) { onCompetitions(); }));
  m_subscriptions.push_back(c.listen(frame::appStringsProvider,
                                     [this](const auto&, const auto&) { emit shownChanged(); }));
  // Shows a value that is already there, without waiting for a change.
  onCompetitions();
}

QString SportsCompetitionsViewModel::loadingText() const {
  if (!m_c) return {};
  return m_c->read(frame::appStringsProvider).sportsHubLoading();
}

SportsCompetitionTileRow SportsCompetitionsViewModel::hero() const {
  return m_heroLeague ? SportsCompetitionTileRow::of(*m_heroLeague) : SportsCompetitionTileRow{};
}

void SportsCompetitionsViewModel::onCompetitions() {
  const auto value = m_c->read(sportsFeaturedCompetitionsProvider);
  // A reload over a shown list keeps it until its answer.
  if (value.isLoading() && !m_loading) return;
  const support::Clock& clock = clockOf(*m_c);
  std::vector<SportsLeague> list;
  // A failed or empty answer shows the built-in list. A first load without an answer reaches the
  // last branch and leaves the loading text in place.
  if (value.hasError()) {
    list = SportsFeaturedCompetitions::displayCompetitions(clock);
  } else if (!value.isLoading() && value.hasValue()) {
    list = *value.value();
    if (list.empty()) list = SportsFeaturedCompetitions::displayCompetitions(clock);
  } else {
    return;
  }
  std::optional<SportsLeague> hero;
  if (SportsWorldCup::isHighlightPeriod(clock)) {
    const auto cup = std::find_if(list.begin(), list.end(), [](const SportsLeague& l) {
      return l.id == SportsWorldCup::kLeagueId;
    });
    // The league is copied into `hero` before erase_if() invalidates the iterator. Erasing it from
    // the list keeps the World Cup from appearing twice. When the list lacks it, the built-in
    // league stands in.
    hero = cup != list.end() ? *cup : SportsWorldCup::league();
    std::erase_if(list, [](const SportsLeague& l) { return l.id == SportsWorldCup::kLeagueId; });
  }
  // Compared before m_grid takes the new list. An answer of the same length updates the rows
  // without tilesReplaced(), so the view isn't told to make its tiles again.
  const bool resized = list.size() != m_grid.size();
  m_grid = std::move(list);
  m_heroLeague = std::move(hero);
  std::vector<SportsCompetitionTileRow> rows;
  rows.reserve(m_grid.size());
  for (const auto& league : m_grid) rows.push_back(SportsCompetitionTileRow::of(league));
  m_tiles.setRows(std::move(rows));
  m_loading = false;
  emit shownChanged();
  if (resized) emit tilesReplaced();
}

void SportsCompetitionsViewModel::setWindowWidth(double width) {
  if (qFuzzyCompare(width, m_width)) return;
  m_width = width;
  emit layoutChanged();
}

int SportsCompetitionsViewModel::key(int index, int qtKey, int modifiers) {
  const auto key = ui::tvKeyOf(qtKey, Qt::KeyboardModifiers(modifiers));
  if (!key) return kPass;
  const int count = static_cast<int>(m_grid.size());
  // The hero above the grid is never reached by the arrows.
  if (*key == ui::TvKey::arrowUp && index < columns()) return kToTabBar;
  const int target = ui::TvGridFocus::gridArrow(columns(), index, count, *key);
  if (target >= 0 && target < count) return target;
  if (*key == ui::TvKey::select || *key == ui::TvKey::enter || *key == ui::TvKey::space) {
    choose(index);
    // Tells the view that the key was used, even when the league has no table and nothing opens.
    return kChosen;
  }
  return kPass;
}

double SportsCompetitionsViewModel::scrollFor(int index, double offset, double viewport,
                                              double maxExtent) const {
  const auto target = ui::TvGridFocus::scrollIndexIntoView(
      columns(), ui::GridScrollPosition{offset, viewport, maxExtent}, index, kTileHeight);
  return target ? *target : -1;
}

void SportsCompetitionsViewModel::choose(int index) {
  // The sign is tested before the cast, which would turn -1 into a huge index. An index left over
  // from a longer list is ignored too.
  if (index < 0 || static_cast<std::size_t>(index) >= m_grid.size()) return;
  onLeagueTap(m_grid[static_cast<std::size_t>(index)]);
}

void SportsCompetitionsViewModel::chooseHero() {
  if (m_heroLeague) onLeagueTap(*m_heroLeague);
}

void SportsCompetitionsViewModel::onLeagueTap(const SportsLeague& league) {
  if (!m_c) return;
  // Asked again at each tap, since the leagues offered are worked out from the clock.
  const auto offered = SportsWorldCup::standingsLeagues(clockOf(*m_c));
  const bool hasTable = std::any_of(offered.begin(), offered.end(),
                                    [&](const SportsLeague& l) { return l.id == league.id; });
  if (hasTable) openStandingsForLeague(*m_c, league.id);
}

}  // namespace tarvio::sports
