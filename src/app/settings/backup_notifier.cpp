/*
 * Drives the backup repository and publishes the progress as state: busy first, then finish with a
 * path or an error text. Both coroutines read the account once, copy the repository out of the
 * notifier before awaiting it, and look at the life token before touching the notifier again. The
 * import also passes the gate before it turns busy.
 */
#include "settings/backup_notifier.h"

#include <exception>
#include <string>
#include <utility>

#include <QCoro/QCoroTask>

namespace tarvio::settings {

namespace {

// Rethrows to get the exception's type back; the pointer must not be null, which finish checks
// before calling.
std::string failureText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return std::string("Exception: ") + e.what();
  } catch (...) {
    return "Exception: ?";
  }
}

}  // namespace

BackupNotifier::BackupNotifier(std::shared_ptr<BackupRepository> repository, AccountId accountId,
                               ImportGate gate)
    : StateNotifier(BackupState{}),
      m_repository(std::move(repository)),
      m_accountId(std::move(accountId)),
      m_gate(std::move(gate)) {}

BackupNotifier::~BackupNotifier() { m_life.end(); }

QCoro::Task<void> BackupNotifier::exportBackup() {
  const std::optional<std::int64_t> account = m_accountId();
  if (!account) co_return;
  const auto life = m_life.watch();
  // The local copy keeps the repository alive through the await even when the notifier goes.
  auto repository = m_repository;
  setState(state().copyWith(true, std::nullopt, std::nullopt, true));
  std::exception_ptr failure;
  QString path;
  try {
    auto exporting = repository->exportBackup(*account);
    path = co_await std::move(exporting);
  } catch (...) {
    failure = std::current_exception();
  }
  if (life.alive()) finish(failure, path.toStdString());
}

QCoro::Task<void> BackupNotifier::importBackup(QString path, frame::GateCaller caller) {
  const std::optional<std::int64_t> account = m_accountId();
  if (!account) co_return;
  const auto life = m_life.watch();
  auto repository = m_repository;
  auto asking = m_gate(std::move(caller));
  const bool allowed = co_await std::move(asking);
  // Busy is set only after the gate, so a refusal leaves the earlier path or error in the state.
  if (!life.alive() || !allowed) co_return;
  setState(state().copyWith(true, std::nullopt, std::nullopt, true));
  std::exception_ptr failure;
  try {
    auto restoring = repository->importBackup(*account, path.trimmed());
    co_await std::move(restoring);
  } catch (...) {
    failure = std::current_exception();
  }
  if (life.alive()) finish(failure, std::nullopt);
}

void BackupNotifier::finish(const std::exception_ptr& failure,
                            std::optional<std::string> exportPath) {
  if (failure)
    setState(state().copyWith(false, std::nullopt, failureText(failure)));
  else
    setState(state().copyWith(false, std::move(exportPath)));
}

}  // namespace tarvio::settings
