/*
 * Publishes the current account's parental settings and runs the PIN and settings changes against
 * the database. Each operation fixes the account id before its first wait, so an account change
 * midway cannot redirect the write. Successful changes announce the table and then reload, so the
 * state comes from the database and not from the values passed in. PIN checks report their outcome
 * to the shared guard.
 */
#include "frame/parental/parental_config_notifier.h"

#include <exception>
#include <utility>

#include <QCoro/QCoroTask>

#include "data/local/synced_table_listener.h"
#include "data/parental/parental_diagnostics.h"
#include "frame/common/frame_log.h"
#include "frame/common/state_error.h"

namespace tarvio::frame {

ParentalConfigNotifier::ParentalConfigNotifier(std::shared_ptr<data::ParentalSettingsDao> dao,
                                               AccountId accountId,
                                               std::shared_ptr<ParentalPinGuard> guard,
                                               ClearSession clearSession)
    : StateNotifier(ParentalConfigState{}),
      m_dao(std::move(dao)),
      m_accountId(std::move(accountId)),
      m_guard(std::move(guard)),
      m_clearSession(std::move(clearSession)) {
  // Must stay last: a QCoro task starts running at once, so load() uses the members up to its
  // first wait right here.
  reload();
}

ParentalConfigNotifier::~ParentalConfigNotifier() = default;

// The returned task is dropped, which does not cancel it; the load goes on by itself.
void ParentalConfigNotifier::reload() { load(); }

QCoro::Task<void> ParentalConfigNotifier::load() {
  std::weak_ptr<int> life = m_life;
  // Counted before the account check, so that signing out also overtakes a running load. If load 1
  // is still waiting when load 2 begins, it finds 1 != 2 and publishes nothing.
  const auto generation = ++m_generation;
  const auto account = m_accountId();
  if (!account) {
    setState(ParentalConfigState{data::kDefaultParentalConfig, false, false});
    co_return;
  }
  // The previous config stays in place while loading, so a reload does not pass through the
  // defaults.
  setState(ParentalConfigState{state().config, true, false});
  // The local pointer keeps the DAO alive during the wait even if the notifier is destroyed
  // meanwhile.
  auto dao = m_dao;
  std::optional<data::ParentalConfig> config;
  try {
    config = co_await dao->getConfig(*account);
  } catch (const std::exception& e) {
    if (!life.expired()) qCWarning(lcFrameSettings) << "Parental settings not read:" << e.what();
  }
  if (life.expired() || generation != m_generation) co_return;
  if (config) {
    setState(ParentalConfigState{std::move(*config), false, false});
  } else {
    setState(ParentalConfigState{data::kDefaultParentalConfig, false, true});
  }
}

QCoro::Task<void> ParentalConfigNotifier::markAndReload() {
  data::SyncedTableListener::notify(kSyncedTable);
  co_await load();
}

QCoro::Task<bool> ParentalConfigNotifier::verifyPin(std::string pin) {
  std::weak_ptr<int> life = m_life;
  const auto account = m_accountId();
  if (!account) co_return false;
  auto dao = m_dao;
  auto guard = m_guard;
  const bool right = co_await dao->verifyPin(*account, std::move(pin));
  if (right) {
    // The guard is reached through a local copy, so the result counts even if the notifier is gone
    // by now. An exception from the DAO skips both branches and counts as neither right nor wrong.
    guard->succeeded();
  } else {
    guard->failed();
  }
  co_return right;
}

QCoro::Task<void> ParentalConfigNotifier::setPin(std::string pin) {
  std::weak_ptr<int> life = m_life;
  const auto account = m_accountId();
  if (!account) co_return;
  auto dao = m_dao;
  co_await dao->setPin(*account, std::move(pin));
  if (life.expired()) co_return;
  co_await markAndReload();
}

QCoro::Task<bool> ParentalConfigNotifier::changePin(std::string oldPin, std::string newPin) {
  std::weak_ptr<int> life = m_life;
  const auto account = m_accountId();
  if (!account) co_return false;
  auto dao = m_dao;
  auto guard = m_guard;
  const bool changed = co_await dao->changePin(*account, std::move(oldPin), std::move(newPin));
  if (changed) {
    guard->succeeded();
  } else {
    guard->failed();
  }
  // The PIN is already changed in the database here, so the caller gets true even when no notifier
  // is left to reload.
  if (!changed || life.expired()) co_return changed;
  co_await markAndReload();
  co_return changed;
}

QCoro::Task<void> ParentalConfigNotifier::setEnabled(bool enabled) {
  std::weak_ptr<int> life = m_life;
  const auto account = m_accountId();
  if (!account) co_return;
  auto dao = m_dao;
  // Read from the database, not from the state, which may still be loading or hold the defaults
  // after a failed read.
  const data::ParentalConfig stored = co_await dao->getConfig(*account);
  if (enabled && !stored.hasPin()) throw StateError(kNoPinMessage);
  const data::ParentalConfig next = stored.copyWith({.enabled = enabled});
  co_await dao->saveConfig(*account, next);
  if (life.expired()) co_return;
  // Runs only after the save has succeeded, so a failed write leaves the unlock session as it was.
  if (!enabled) m_clearSession();
  data::ParentalDiagnostics::enabledChanged(enabled);
  co_await markAndReload();
}

QCoro::Task<void> ParentalConfigNotifier::updateSettings(SettingsChange change) {
  std::weak_ptr<int> life = m_life;
  const auto account = m_accountId();
  if (!account) co_return;
  auto dao = m_dao;
  const data::ParentalConfig stored = co_await dao->getConfig(*account);
  const data::ParentalConfig next =
      stored.copyWith({.adultMode = change.adultMode,
                       .pinTimeout = change.pinTimeout,
                       .requirePinForSettings = change.requirePinForSettings});
  co_await dao->saveConfig(*account, next);
  if (life.expired()) co_return;
  // The session is locked after every saved change, even one that left all the fields out.
  m_clearSession();
  co_await markAndReload();
}

}  // namespace tarvio::frame
