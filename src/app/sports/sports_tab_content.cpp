/*
 * Turns a tab's asynchronous event list into the state its screen shows, and picks the text for
 * the states that show no list. readSportsTab checks reload, session, error and value in that
 * order and passes a settled outcome to reportSportsTabShown. A result of none means that the
 * caller keeps what it already shows.
 */
#include "sports/sports_tab_content.h"

#include "frame/settings/app_preferences_provider.h"
#include "sports/sports_hub_providers.h"

namespace tarvio::sports {

std::optional<SportsTabRead> readSportsTab(
    support::state::ProviderContainer& c,
    const support::state::AsyncValue<std::vector<SportsEvent>>& value, bool shownBefore,
    std::string_view tabWord) {
  if (value.isLoading() && shownBefore) return std::nullopt;
  SportsTabRead read;
  // Before the hub's session opens the provider gives its idle value, not the tab's data.
  const bool session = c.read(sportsHubSessionActiveProvider);
  // A tab already shown keeps its list while no session is active; a new one gets Loading. Either
  // way nothing is reported.
  if (!session) return shownBefore ? std::nullopt : std::optional<SportsTabRead>(read);
  // The error is tested before loading, so a first read that carries both shows Error but is not
  // reported until loading ends.
  if (value.hasError()) {
    read.shown = SportsTabContent::Error;
  } else if (!value.isLoading() && value.hasValue()) {
    read.events = *value.value();
    read.shown = read.events.empty() ? SportsTabContent::Empty : SportsTabContent::Content;
  }
  if (!value.isLoading()) {
    reportSportsTabShown(c, tabWord, read.shown == SportsTabContent::Error,
                         static_cast<int>(read.events.size()));
  }
  return read;
}

void reportSportsTabShown(support::state::ProviderContainer& c, std::string_view tabWord,
                          bool failed, int count) {
  if (const auto diagnostics = c.read(sportsHubDiagnosticsProvider)) {
    // A failure wins over the count: a failed read with 0 events is "error", not "empty".
    const char* outcome = failed ? "error" : count == 0 ? "empty" : "data";
    diagnostics->onFirstContentVisible(tabWord, count, outcome);
  }
}

QString sportsTabStateText(support::state::ProviderContainer& c, SportsTabContent shown,
                           const QString& emptyText) {
  const ui::AppStrings strings = c.read(frame::appStringsProvider);
  switch (shown) {
    case SportsTabContent::Loading:
      return strings.sportsHubLoading();
    case SportsTabContent::Error:
      return strings.sportsHubError();
    case SportsTabContent::Empty:
      return emptyText;
    case SportsTabContent::Content:
      break;
  }
  return {};
}

}  // namespace tarvio::sports
