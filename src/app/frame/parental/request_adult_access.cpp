#include "frame/parental/request_adult_access.h"

#include <chrono>
#include <utility>

#include "data/local/parental_settings_dao.h"
#include "data/parental/adult_content_detector.h"
#include "data/parental/parental_diagnostics.h"
#include "frame/common/service_providers.h"
#include "frame/parental/parental_session.h"
#include "frame/session/auth_providers.h"
#include "support/state/provider_container.h"
#include "ui/controls/snack_messages.h"

namespace tarvio::frame {
namespace {

using namespace std::chrono_literals;

// Fixed in every language, as the parental texts are.
constexpr auto kHiddenAdultText = "Conținut adult ascuns (Parental Lock activ)";
constexpr std::chrono::milliseconds kHiddenAdultShown = 4s;

}  // namespace

QCoro::Task<bool> leastAdultAccess(support::state::ProviderContainer& c, std::string label,
                                   bool isAdult, std::optional<std::string> categoryName) {
  if (!data::AdultContentDetector::isRestricted(categoryName, isAdult)) co_return true;
  const auto& session = c.read(authProvider).session;
  bool allowed = false;
  bool hidden = false;
  if (session) {
    try {
      auto database = c.read(databaseHelperProvider);
      data::ParentalSettingsDao dao(*database);
      const data::ParentalConfig config = co_await dao.getConfig(session->account.id);
      // Without the PIN dialog, PIN mode passes only on an unlock held now (a one-shot one is
      // used up); hide mode refuses.
      const ParentalSession unlock = c.read(parentalSessionProvider);
      const std::int64_t now = support::Clock::system().nowMs();
      hidden = config.enabled && config.adultMode == data::AdultContentMode::hide;
      allowed = !config.enabled ||
                (config.adultMode == data::AdultContentMode::pin && unlock.canAccess(config, now));
      if (allowed && config.enabled && unlock.oneShotUnlock &&
          config.pinTimeout == data::PinTimeout::always) {
        ParentalSession used = unlock;
        used.oneShotUnlock = false;
        c.notifier(parentalSessionProvider).set(used);
      }
    } catch (...) {
      allowed = false;  // unknown settings never open restricted content
    }
  }
  if (!allowed) data::ParentalDiagnostics::contentBlocked(label);
  // No dialog could open hidden content, so the refusal says why.
  if (hidden) ui::SnackMessages::show(QString::fromUtf8(kHiddenAdultText), kHiddenAdultShown);
  co_return allowed;
}

const support::state::Provider<AdultAccessGate> adultAccessGateProvider("adultAccessGateProvider",
                                                                        [](support::state::Ref&) {
                                                                          return AdultAccessGate(
                                                                              leastAdultAccess);
                                                                        });

QCoro::Task<bool> requestAdultAccess(support::state::ProviderContainer& c, std::string label,
                                     bool isAdult, std::optional<std::string> categoryName) {
  const AdultAccessGate gate = c.read(adultAccessGateProvider);
  const bool allowed = co_await gate(c, std::move(label), isAdult, std::move(categoryName));
  co_return allowed;
}

QCoro::Task<bool> requestAdultCategoryAccess(support::state::ProviderContainer& c,
                                             std::string categoryName) {
  std::string label = "category:" + categoryName;
  std::optional<std::string> name = std::move(categoryName);
  const bool allowed = co_await requestAdultAccess(c, std::move(label), false, std::move(name));
  co_return allowed;
}

}  // namespace tarvio::frame
