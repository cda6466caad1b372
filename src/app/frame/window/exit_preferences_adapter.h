#pragma once

#include "ui/controls/exit_confirmation.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::frame {

// The exit question's preferences: the device's preferences record, read when asked, and its one
// writer for "do not ask again".
class ExitPreferencesAdapter : public ui::ExitConfirmation::Preferences {
 public:
  explicit ExitPreferencesAdapter(support::state::ProviderContainer& container);

  ui::ExitConfirmation::Settings current() const override;
  QCoro::Task<void> setSkipExitConfirm(bool skip) override;

 private:
  support::state::ProviderContainer& m_container;
};

}  // namespace tarvio::frame
