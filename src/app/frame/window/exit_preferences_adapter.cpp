/*
 * Connects the exit question to the app preferences provider, reading the two exit switches from
 * its state and writing the skip choice through its notifier.
 */
#include "frame/window/exit_preferences_adapter.h"

#include <QCoro/QCoroTask>

#include "frame/settings/app_preferences_provider.h"
#include "support/state/provider_container.h"

namespace tarvio::frame {

ExitPreferencesAdapter::ExitPreferencesAdapter(support::state::ProviderContainer& container)
    : m_container(container) {}

ui::ExitConfirmation::Settings ExitPreferencesAdapter::current() const {
  // Read anew on each call, so a preference changed between two questions counts for the second.
  const data::AppPreferences& preferences = m_container.read(appPreferencesProvider).preferences;
  return {.confirmExitEnabled = preferences.confirmExitEnabled,
          .skipExitConfirm = preferences.skipExitConfirm};
}

QCoro::Task<void> ExitPreferencesAdapter::setSkipExitConfirm(bool skip) {
  return m_container.notifier(appPreferencesProvider).setSkipExitConfirm(skip);
}

}  // namespace tarvio::frame
