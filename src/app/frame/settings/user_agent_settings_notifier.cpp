/*
 * Shows the User-Agent choice held by a service and saves changes through it. Both setters go
 * through save(), which publishes the asked values at once with isSaving set, waits for the
 * service, then replaces them with what the service really holds. After each wait the life watch
 * is tested before any member is touched.
 */
#include "frame/settings/user_agent_settings_notifier.h"

#include <utility>

#include <QCoro/QCoroTask>

#include "data/local/synced_table_listener.h"

namespace tarvio::frame {

UserAgentSettingsNotifier::UserAgentSettingsNotifier(
    std::shared_ptr<panel::UserAgentService> service)
    : StateNotifier(UserAgentSettingsState{}), m_service(std::move(service)) {}

UserAgentSettingsNotifier::~UserAgentSettingsNotifier() = default;

UserAgentSettingsState UserAgentSettingsNotifier::fromService(
    std::optional<std::string> message) const {
  // Filled by position, so the order must follow the fields of UserAgentSettingsState; the two
  // flags are isLoaded and isSaving.
  return {m_service->mode(), m_service->customValue(), true, false, std::move(message)};
}

QCoro::Task<void> UserAgentSettingsNotifier::load() {
  support::LifeToken::Watch life = m_life.watch();
  auto service = m_service;
  co_await service->load();
  if (life.expired()) co_return;
  setState(fromService(service->fallbackMessage()));
}

QCoro::Task<void> UserAgentSettingsNotifier::setMode(data::UserAgentMode mode) {
  return save(state().customValue, mode);
}

QCoro::Task<void> UserAgentSettingsNotifier::setCustomValue(std::string value) {
  return save(std::move(value), data::UserAgentMode::custom);
}

QCoro::Task<void> UserAgentSettingsNotifier::save(std::optional<std::string> customValue,
                                                  data::UserAgentMode mode) {
  support::LifeToken::Watch life = m_life.watch();
  auto service = m_service;
  const auto previous = state();
  auto saving = previous;
  saving.mode = mode;
  // Without a custom value the shown one stays, so choosing a mode does not blank the text.
  if (customValue) saving.customValue = customValue;
  saving.isSaving = true;
  saving.message.reset();
  setState(saving);
  std::optional<std::string> message;
  try {
    message = co_await service->save(customValue, mode);
  } catch (...) {
    if (!life.expired()) {
      // The snapshot may date from while another save was running, with isSaving already true;
      // restored unchanged, it would leave the screen saving without end.
      auto restored = previous;
      restored.isSaving = false;
      setState(restored);
    }
    throw;
  }
  if (life.expired()) co_return;
  data::SyncedTableListener::notify(kSyncedTable);
  setState(fromService(std::move(message)));
}

}  // namespace tarvio::frame
