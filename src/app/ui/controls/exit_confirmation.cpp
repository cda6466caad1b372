#include "ui/controls/exit_confirmation.h"

#include <QCoro/QCoroTask>

namespace tarvio::ui {

ExitConfirmation::ExitConfirmation(Preferences& preferences, Dialog& dialog, Exit& exit)
    : m_preferences(preferences), m_dialog(dialog), m_exit(exit) {}

bool ExitConfirmation::asks(const Settings& settings, double logicalWidth) {
  // A wide layout always asks; the switches only apply where the user can reach them.
  if (logicalWidth >= kWideWidth) return true;
  return settings.confirmExitEnabled && !settings.skipExitConfirm;
}

QCoro::Task<bool> ExitConfirmation::confirm(double logicalWidth) {
  // Read once: the question does not follow later changes.
  const Settings settings = m_preferences.current();
  if (!asks(settings, logicalWidth)) co_return true;
  const std::optional<Answer> answer = co_await m_dialog.ask();
  if (!answer || !answer->yes) co_return false;
  if (answer->dontAskAgain) co_await m_preferences.setSkipExitConfirm(true);
  co_return true;
}

QCoro::Task<void> ExitConfirmation::requestExit(double logicalWidth) {
  const bool yes = co_await confirm(logicalWidth);
  if (yes) co_await m_exit.exitApplication();
}

}  // namespace tarvio::ui
