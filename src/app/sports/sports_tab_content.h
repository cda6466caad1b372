#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "sports/sports_event.h"
#include "support/state/async_value.h"
#include "support/state/provider_container.h"

namespace tarvio::sports {

// What the live-now and today tabs show (QML: `SportsTabContent.Empty`).
namespace SportsTabContents {
Q_NAMESPACE
QML_NAMED_ELEMENT(SportsTabContent)

enum class SportsTabContent { Loading, Error, Empty, Content };
Q_ENUM_NS(SportsTabContent)

}  // namespace SportsTabContents

using SportsTabContents::SportsTabContent;

// A tab's list of events as its screen shows it.
struct SportsTabRead {
  SportsTabContent shown = SportsTabContent::Loading;
  std::vector<SportsEvent> events{};
};

// Reads a tab's data for its screen: none while a reload runs over a list already shown (it
// stays); loading outside the hub's session (the provider's idle value is no answer); otherwise
// what to show. A settled value is reported to the diagnostics under the tab's word
// ("liveNow", "programToday").
std::optional<SportsTabRead> readSportsTab(
    support::state::ProviderContainer& c,
    const support::state::AsyncValue<std::vector<SportsEvent>>& value, bool shownBefore,
    std::string_view tabWord);
// Reports a settled read to the diagnostics under the tab's word: its outcome and count.
void reportSportsTabShown(support::state::ProviderContainer& c, std::string_view tabWord,
                          bool failed, int count);
// The loading or error text, or the tab's empty text.
QString sportsTabStateText(support::state::ProviderContainer& c, SportsTabContent shown,
                           const QString& emptyText);

}  // namespace tarvio::sports
