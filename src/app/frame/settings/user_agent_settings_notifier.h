#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroFwd>

#include "frame/settings/user_agent_settings_state.h"
#include "panel/user_agent_service.h"
#include "support/coro/life_token.h"
#include "support/state/state_notifier.h"

namespace tarvio::frame {

// The User-Agent choice of the settings screen. Loads only when asked. After every save the
// state is what the service holds (a refused custom value comes back as automatic, with the
// service's message) and isSaving ends; a failed save puts mode and value back and reaches the
// caller. UI thread only.
class UserAgentSettingsNotifier : public support::state::StateNotifier<UserAgentSettingsState> {
 public:
  static constexpr const char* kSyncedTable = "user_agent_settings";

  explicit UserAgentSettingsNotifier(std::shared_ptr<panel::UserAgentService> service);
  ~UserAgentSettingsNotifier() override;

  QCoro::Task<void> load();
  // Keeps the stored custom value.
  QCoro::Task<void> setMode(data::UserAgentMode mode);
  // Switches to the custom mode.
  QCoro::Task<void> setCustomValue(std::string value);

 private:
  QCoro::Task<void> save(std::optional<std::string> customValue, data::UserAgentMode mode);
  UserAgentSettingsState fromService(std::optional<std::string> message) const;

  std::shared_ptr<panel::UserAgentService> m_service;
  support::LifeToken m_life;
};

}  // namespace tarvio::frame
