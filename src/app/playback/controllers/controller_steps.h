#pragma once

#include <exception>
#include <string>

#include <QCoro/QCoroTask>

namespace tarvio::playback {

// The text of a caught error for logs and attempt records (callers redact it); a foreign
// throw gets the player's generic text.
std::string controllerErrorText(const std::exception_ptr& error);

// Starts a step nobody waits for; its failure is dropped (the steps log their own).
void runDetached(QCoro::Task<void> step);

}  // namespace tarvio::playback
