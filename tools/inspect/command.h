#pragma once

#include <QStringList>

namespace tarvio::inspect {

// Exit codes: 0 done, 2 bad input (unreadable file, wrong shape, bad arguments), 1 other failure.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitBadInput = 2;

// Every subcommand takes its own arguments (after the subcommand name) and returns an exit code.
int dbInitCommand(const QStringList& args);
int loginCommand(const QStringList& args);

}  // namespace tarvio::inspect
