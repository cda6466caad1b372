#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>

#include "support/state/provider.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::frame {

// The screen that asked a gate, when it named one: once it is gone no dialog or message shows
// and a gate that would ask for the PIN answers false. Without one the gate never counts as
// gone.
class GateCaller {
 public:
  GateCaller(QObject* object = nullptr) : m_object(object), m_given(object != nullptr) {}  // NOLINT
  bool mounted() const { return !m_given || !m_object.isNull(); }

 private:
  QPointer<QObject> m_object;
  bool m_given;
};

// The gate before restricted content: true at once when the item is not restricted or parental
// control is off; hide mode refuses with a message; PIN mode passes on the unlock session or
// asks for the PIN. Settings still loading are waited for (parentalLoadWaitProvider); settings
// that cannot be read refuse. Database errors of the PIN check reach the caller.
using AdultAccessGate = std::function<QCoro::Task<bool>(
    support::state::ProviderContainer&, std::string label, bool isAdult,
    std::optional<std::string> categoryName, GateCaller caller)>;
// While wrong PINs keep the PIN dialogs closed: says for how long (to a caller still there) and
// answers true.
bool closedAfterWrongPins(support::state::ProviderContainer& c, const GateCaller& caller);

// The gate requestAdultAccess runs (tests put their own).
extern const support::state::Provider<AdultAccessGate> adultAccessGateProvider;

// The program's gate: the PIN dialog, the unlock session and the wrong-PIN guard.
QCoro::Task<bool> askAdultAccess(support::state::ProviderContainer& c, std::string label,
                                 bool isAdult, std::optional<std::string> categoryName,
                                 GateCaller caller);

// `label` (such as "search_live:<stream id>") goes to the parental log.
QCoro::Task<bool> requestAdultAccess(support::state::ProviderContainer& c, std::string label,
                                     bool isAdult = false,
                                     std::optional<std::string> categoryName = std::nullopt,
                                     GateCaller caller = {});
// The gate for opening a category: labelled "category:<name>", restricted when the name reads as
// adult content.
QCoro::Task<bool> requestAdultCategoryAccess(support::state::ProviderContainer& c,
                                             std::string categoryName, GateCaller caller = {});
// The gate before the parental settings: asks for the PIN only while control is on, the settings
// PIN is required and a PIN is stored, and the unlock session does not count (whatever the adult
// mode).
QCoro::Task<bool> requestSettingsPin(support::state::ProviderContainer& c, GateCaller caller = {});

}  // namespace tarvio::frame
