/*
 * Decides whether restricted content or the parental settings may open. Both gates go through the
 * loaded settings, the unlock session, the wrong-PIN guard and then the PIN dialog, and stop at
 * the first step that settles the answer. requestAdultCategoryAccess passes through
 * requestAdultAccess, which runs the gate held by adultAccessGateProvider, while
 * requestSettingsPin makes its own checks. Both share one unlock session, so a right PIN given to
 * one can also open the other.
 */
#include "frame/parental/request_adult_access.h"

#include <chrono>
#include <utility>

#include "data/parental/adult_content_detector.h"
#include "data/parental/parental_diagnostics.h"
#include "frame/parental/parental_providers.h"
#include "support/state/provider_container.h"
#include "ui/controls/pin_entry_dialogs.h"
#include "ui/controls/snack_messages.h"

namespace tarvio::frame {
namespace {

using namespace std::chrono_literals;

// Fixed in every language, as the parental texts are.
constexpr auto kHiddenAdultText = "Conținut adult ascuns (Parental Lock activ)";
constexpr auto kWrongPinText = "PIN incorect";
constexpr auto kAdultTitle = "Conținut adult";
constexpr auto kAdultPrompt = "Introduceți PIN-ul parental (4 cifre)";
constexpr auto kSettingsTitle = "Setări Parental Lock";
constexpr auto kSettingsPrompt = "Introduceți PIN-ul parental";
constexpr std::chrono::milliseconds kSnackShown = 4s;

void snack(const GateCaller& caller, const QString& text) {
  if (caller.mounted()) ui::SnackMessages::show(text, kSnackShown);
}

// An empty result means the dialog gave no PIN; both gates then refuse before verifyPin, so it is
// neither checked nor reported as wrong.
QCoro::Task<std::optional<QString>> askPin(const char* title, const char* prompt) {
  auto asking = ui::showPinEntryDialog(QString::fromUtf8(title), QString::fromUtf8(prompt));
  std::optional<QString> pin = co_await std::move(asking);
  co_return pin;
}

}  // namespace

// Both gates call this after the session check and before the dialog, so an unlock that still
// counts is not held up by earlier wrong PINs.
bool closedAfterWrongPins(support::state::ProviderContainer& c, const GateCaller& caller) {
  const auto guard = c.read(parentalPinGuardProvider);
  if (guard->remainingMs() <= 0) return false;
  snack(caller, QStringLiteral("Prea multe încercări greșite. Reîncercați peste %1 s.")
                    .arg(guard->remainingSeconds()));
  return true;
}

// The strings and the caller come by value because they must last across the waits below; the
// container comes by reference and has to outlive the task.
QCoro::Task<bool> askAdultAccess(support::state::ProviderContainer& c, std::string label,
                                 bool isAdult, std::optional<std::string> categoryName,
                                 GateCaller caller) {
  // Unrestricted items pass before the first wait, so they open even when the settings cannot be
  // loaded.
  if (!data::AdultContentDetector::isRestricted(categoryName, isAdult)) co_return true;
  const std::optional<data::ParentalConfig> loaded = co_await loadedParentalConfig(c);
  if (!loaded) {
    data::ParentalDiagnostics::contentBlocked(label);  // unknown settings never open it
    co_return false;
  }
  // One copy serves to the end: a change of mode or time-out while the dialog is open does not
  // affect this request.
  const data::ParentalConfig config = *loaded;
  if (!config.enabled) co_return true;
  if (config.adultMode == data::AdultContentMode::hide) {
    data::ParentalDiagnostics::contentBlocked(label);
    snack(caller, QString::fromUtf8(kHiddenAdultText));
    co_return false;
  }
  auto& session = c.notifier(parentalSessionProvider);
  if (session.canAccess(config)) {
    // Consuming has to follow the check, since it clears the one-shot flag that canAccess reads
    // under "always".
    session.consumeIfNeeded(config);
    co_return true;
  }
  if (!caller.mounted() || closedAfterWrongPins(c, caller)) co_return false;
  const std::optional<QString> pin = co_await askPin(kAdultTitle, kAdultPrompt);
  if (!pin) co_return false;
  auto& notifier = c.notifier(parentalConfigProvider);
  const bool right = co_await notifier.verifyPin(pin->toStdString());
  if (!right) {
    data::ParentalDiagnostics::pinFailed(label);
    snack(caller, QString::fromUtf8(kWrongPinText));
    co_return false;
  }
  data::ParentalDiagnostics::pinSuccess(label);
  // The access granted here does not consume the new session. Under "always" this PIN therefore
  // opens this item and the next request, through either gate, and the request after that asks
  // again.
  c.notifier(parentalSessionProvider).unlock(config);
  co_return true;
}

const support::state::Provider<AdultAccessGate> adultAccessGateProvider("adultAccessGateProvider",
                                                                        [](support::state::Ref&) {
                                                                          return AdultAccessGate(
                                                                              askAdultAccess);
                                                                        });

QCoro::Task<bool> requestAdultAccess(support::state::ProviderContainer& c, std::string label,
                                     bool isAdult, std::optional<std::string> categoryName,
                                     GateCaller caller) {
  // Kept in this coroutine until the gate's task ends, because a gate written as a lambda
  // coroutine reads its captures from the callable itself.
  const AdultAccessGate gate = c.read(adultAccessGateProvider);
  auto asking = gate(c, std::move(label), isAdult, std::move(categoryName), std::move(caller));
  const bool allowed = co_await std::move(asking);
  co_return allowed;
}

QCoro::Task<bool> requestAdultCategoryAccess(support::state::ProviderContainer& c,
                                             std::string categoryName, GateCaller caller) {
  // Built before the name is moved away on the next line; a category "Kids" gives the label
  // "category:Kids".
  std::string label = "category:" + categoryName;
  std::optional<std::string> name = std::move(categoryName);
  auto asking = requestAdultAccess(c, std::move(label), false, std::move(name), std::move(caller));
  const bool allowed = co_await std::move(asking);
  co_return allowed;
}

QCoro::Task<bool> requestSettingsPin(support::state::ProviderContainer& c, GateCaller caller) {
  const std::optional<data::ParentalConfig> loaded = co_await loadedParentalConfig(c);
  if (!loaded) co_return false;
  const data::ParentalConfig config = *loaded;
  // Without a stored PIN there is nothing to compare with, so the settings stay reachable for
  // someone who has yet to set one.
  if (!config.enabled || !config.requirePinForSettings || !config.hasPin()) co_return true;
  auto& session = c.notifier(parentalSessionProvider);
  // canAccess would not do here: it answers true outside PIN mode and would open the settings in
  // hide mode without a PIN.
  if (session.isValid(config)) {
    session.consumeIfNeeded(config);
    co_return true;
  }
  if (!caller.mounted() || closedAfterWrongPins(c, caller)) co_return false;
  const std::optional<QString> pin = co_await askPin(kSettingsTitle, kSettingsPrompt);
  if (!pin) co_return false;
  auto& notifier = c.notifier(parentalConfigProvider);
  const bool right = co_await notifier.verifyPin(pin->toStdString());
  if (!right) {
    snack(caller, QString::fromUtf8(kWrongPinText));
    co_return false;
  }
  c.notifier(parentalSessionProvider).unlock(config);
  co_return true;
}

}  // namespace tarvio::frame
