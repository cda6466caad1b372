#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "support/state/provider.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::frame {

// Whether restricted content may open: true at once when it is not restricted or parental
// control is off. The settings subsystem installs the full gate (PIN dialog, session unlocks);
// until it does, restricted content is refused while control is on, and whenever the account's
// settings cannot be read.
using AdultAccessGate =
    std::function<QCoro::Task<bool>(support::state::ProviderContainer&, std::string label,
                                    bool isAdult, std::optional<std::string> categoryName)>;
extern const support::state::Provider<AdultAccessGate> adultAccessGateProvider;

// The gate until the settings subsystem installs its own: no PIN dialog, so PIN mode passes only on
// an unlock held now; hide mode refuses with a short message.
QCoro::Task<bool> leastAdultAccess(support::state::ProviderContainer& c, std::string label,
                                   bool isAdult, std::optional<std::string> categoryName);

// `label` (such as "search_live:<stream id>") goes to the parental log.
QCoro::Task<bool> requestAdultAccess(support::state::ProviderContainer& c, std::string label,
                                     bool isAdult = false,
                                     std::optional<std::string> categoryName = std::nullopt);
// The gate for opening a category: labelled "category:<name>", restricted when the name reads as
// adult content.
QCoro::Task<bool> requestAdultCategoryAccess(support::state::ProviderContainer& c,
                                             std::string categoryName);

}  // namespace tarvio::frame
