/*
 * Turns the open match center session, the live channel matches and the app strings into what the
 * overlay shows. A change in any of these three runs one full rebuild, which renews the stored
 * status fields and the channel rows and then emits `changed`; the other getters read the session
 * or the strings on demand. Rows are made in the order of the match's channels, so a row number
 * doubles as the playlist position when a channel is launched.
 */
#include "sports/sport_match_center_view_model.h"

#include <algorithm>
#include <utility>

#include <QCoroTask>

#include "frame/settings/app_preferences_provider.h"
#include "sports/sport_hub_iptv_providers.h"
#include "sports/sport_hub_playback_launcher.h"
#include "sports/sports_card_rules.h"
#include "sports/sports_event_display.h"
#include "sports/sports_hub_premium_theme.h"
#include "sports/sports_hub_providers.h"
#include "sports/sports_hub_shell_view_model.h"
#include "sports/sports_world_cup.h"

namespace tarvio::sports {

namespace {

QString text(const std::optional<std::string>& value) {
  return value ? QString::fromStdString(*value) : QString();
}

}  // namespace

SportMatchCenterViewModel::SportMatchCenterViewModel(QObject* parent) : ScopedViewModel(parent) {}

SportMatchCenterViewModel::SportMatchCenterViewModel(support::state::ProviderContainer& container,
                                                     QObject* parent)
    : ScopedViewModel(container, parent) {
  attach(container);
}

SportMatchCenterViewModel::~SportMatchCenterViewModel() {
  // Ending the life first lets a launch that is still waiting see that its screen has gone. The
  // subscriptions go next, while the members their callbacks touch through `this` still exist.
  m_life.end();
  m_subscriptions.clear();
}

void SportMatchCenterViewModel::servicesArrived(support::state::ProviderContainer& container) {
  attach(container);
}

void SportMatchCenterViewModel::attach(support::state::ProviderContainer& c) {
  // Both the container constructor and servicesArrived() lead here. The first container stays, and
  // a second call must not add the listeners again.
  if (m_c) return;
  m_c = &c;
  m_subscriptions.push_back(
      c.listen(sportHubMatchCenterProvider, [this](const auto&, const auto&) { rebuild(); }));
  m_subscriptions.push_back(
      c.listen(sportHubLiveIptvMatchesProvider, [this](const auto&, const auto&) { rebuild(); }));
  m_subscriptions.push_back(
      c.listen(frame::appStringsProvider, [this](const auto&, const auto&) { rebuild(); }));
  // Fills the view from the present values at once, without waiting for a provider to change.
  rebuild();
}

void SportMatchCenterViewModel::rebuild() {
  m_session = m_c->read(sportHubMatchCenterProvider);
  // Dropped before the lookup, so an event without channels cannot keep the match of the event
  // shown before it.
  m_match.reset();
  std::vector<SportHubChannelTileRow> rows;
  if (m_session) {
    const SportsEvent& event = m_session->event;
    const ui::AppStrings strings = m_c->read(frame::appStringsProvider);
    const SportsStatusBadgeLook status = SportsCardRules::statusBadge(event, strings.isRo());
    m_statusText = status.text;
    m_statusBackground = status.background;
    m_statusColor = status.textColor;
    m_contextLine = text(matchContextSubline(event, strings.isRo()));
    // Lowered so the test ignores case: "FIFA World Cup" becomes "fifa world cup" and passes true
    // to the accent choice.
    const std::string lowered = QString::fromStdString(event.league).toLower().toStdString();
    m_accent = SportsHubPremiumTheme::leagueAccentForEvent(
        event.leagueId, event.league, lowered.find("world cup") != std::string::npos);
    // Loading or failed matches count as none.
    const auto matches = m_c->read(sportHubLiveIptvMatchesProvider);
    if (matches.isData()) {
      const auto it = matches.value()->find(event.id);
      if (it != matches.value()->end()) m_match = it->second;
    }
    if (m_match && m_match->showBadge()) {
      const QString league = QString::fromStdString(event.league);
      // Both flags are true for the first row alone, the best channel, since the matcher orders
      // them best first. No channel may be skipped here, or row numbers would stop agreeing with
      // `m_match->channels`.
      for (std::size_t k = 0; k < m_match->channels.size(); ++k) {
        rows.push_back(
            SportHubChannelTileRow::of(m_match->channels[k], strings, league, k == 0, k == 0));
      }
    }
  }
  // Runs without a session too, which empties the list when the overlay closes. It must come
  // before the signal, because `soon` and `countLine` are worked out from the row count when read
  // again.
  m_channels.setRows(std::move(rows));
  emit changed();
}

QString SportMatchCenterViewModel::league() const {
  return m_session ? QString::fromStdString(m_session->event.league) : QString();
}
QString SportMatchCenterViewModel::homeTeam() const {
  return m_session ? QString::fromStdString(m_session->event.homeTeam) : QString();
}
QString SportMatchCenterViewModel::awayTeam() const {
  return m_session ? QString::fromStdString(m_session->event.awayTeam) : QString();
}
QString SportMatchCenterViewModel::homeBadge() const {
  return m_session ? SportsCardRules::pictureOf(m_session->event.homeBadge) : QString();
}
QString SportMatchCenterViewModel::awayBadge() const {
  return m_session ? SportsCardRules::pictureOf(m_session->event.awayBadge) : QString();
}
QString SportMatchCenterViewModel::score() const {
  return m_session ? SportsCardRules::scoreText(m_session->event) : QString();
}
QString SportMatchCenterViewModel::minute() const {
  return m_session ? text(m_session->event.minuteLabel()) : QString();
}
// This text and the two below depend on the container, not on an open session, and are empty until
// one is attached.
QString SportMatchCenterViewModel::soonText() const {
  return m_c ? m_c->read(frame::appStringsProvider).sportsHubWatchOnTvSoon() : QString();
}
QString SportMatchCenterViewModel::watchTitle() const {
  return m_c ? m_c->read(frame::appStringsProvider).sportHubWatchOnTv() : QString();
}
QString SportMatchCenterViewModel::countLine() const {
  return m_c ? m_c->read(frame::appStringsProvider).sportHubLiveChannelsCount(m_channels.count())
             : QString();
}

// With three rows, Down on row 1 gives 2, while Down on row 2 and Up on row 0 give −1, so focus
// does not wrap around.
int SportMatchCenterViewModel::key(int row, int qtKey) const {
  if (qtKey == Qt::Key_Up && row > 0) return row - 1;
  if (qtKey == Qt::Key_Down && row + 1 < m_channels.count()) return row + 1;
  return -1;
}

void SportMatchCenterViewModel::launch(int row) {
  // The row is checked against the model, whose rows exist only for a match that shows its badge;
  // a hidden match therefore cannot be launched.
  if (!m_c || !m_session || !m_match || row < 0 || row >= m_channels.count()) return;
  const SportHubMatchCenterSession session = *m_session;
  // The task is not awaited: it runs on by itself after this method returns, and the watch on
  // `m_life` is what stops it if the view model goes. Event and channels are passed by value, so a
  // rebuild during its waits does not disturb them.
  SportHubPlaybackLauncher::launchPlaylist(*m_c, m_life.watch(), frame::GateCaller(this),
                                           session.event, m_match->channels, row, session.tab,
                                           session.index, session.scrollOffset, true);
}

void SportMatchCenterViewModel::close() {
  if (m_c && m_session) SportsHubShellViewModel::closeMatchCenter(*m_c, *m_session);
}

}  // namespace tarvio::sports
