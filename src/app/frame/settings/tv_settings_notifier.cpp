/*
 * Keeps the published TV settings, the stored row and the native playback buffer in step. Loads
 * and updates share m_generation: each takes a new number before it waits, and compares it
 * afterwards before it publishes a result or rolls back. A life watch, taken at the start, tells
 * the resumed coroutine whether the notifier still exists.
 */
#include "frame/settings/tv_settings_notifier.h"

#include <utility>

#include <QCoro/QCoroTask>

#include "data/local/synced_table_listener.h"
#include "frame/common/background_load.h"

namespace tarvio::frame {

TvSettingsNotifier::TvSettingsNotifier(std::shared_ptr<data::TvSettingsDao> dao,
                                       AccountId accountId, playback::PlaybackBufferNative& buffer)
    : StateNotifier(TvSettingsState{}),
      m_dao(std::move(dao)),
      m_accountId(std::move(accountId)),
      m_buffer(buffer) {
  reload();
}

TvSettingsNotifier::~TvSettingsNotifier() = default;

void TvSettingsNotifier::reload() { startBackgroundLoad(load(), m_life.watch(), "TV settings"); }

bool TvSettingsNotifier::preferHlsOf(const data::TvExperienceSettings& settings) {
  switch (settings.streamPreference) {
    case data::StreamPreference::preferHls:
      return true;
    case data::StreamPreference::preferTs:
      return false;
    case data::StreamPreference::automatic:
      break;
  }
  return settings.preferHls;
}

void TvSettingsNotifier::publish(data::TvExperienceSettings settings) {
  setState(TvSettingsState{std::move(settings), false});
}

void TvSettingsNotifier::applyNativePipeline(const data::TvExperienceSettings& settings) {
  // The profile goes in first, because applyNative() takes no argument and can only work from what
  // the buffer already holds.
  m_buffer.setPendingProfile(settings.bufferProfile);
  m_buffer.applyNative();
}

QCoro::Task<void> TvSettingsNotifier::load() {
  support::LifeToken::Watch life = m_life.watch();
  const auto generation = ++m_generation;
  const auto account = m_accountId();
  if (!account) {
    publish(data::TvExperienceSettings{});
    co_return;
  }
  // The coroutine's own reference keeps the DAO alive if the notifier is destroyed during the
  // wait.
  auto dao = m_dao;
  auto settings = co_await dao->getSettings(*account);
  // Test life first: m_generation is a member and must not be read once the notifier is gone.
  if (life.expired() || generation != m_generation) co_return;
  publish(settings);
  applyNativePipeline(settings);
}

QCoro::Task<void> TvSettingsNotifier::update(data::TvExperienceSettings settings) {
  support::LifeToken::Watch life = m_life.watch();
  const auto generation = ++m_generation;
  const auto previous = state();
  publish(settings);
  applyNativePipeline(settings);
  const auto account = m_accountId();
  // While signed out, the change is shown and applied but stored nowhere.
  if (!account) co_return;
  auto dao = m_dao;
  try {
    co_await dao->saveSettings(*account, settings);
  } catch (...) {
    // Rolls back only while this is the newest call: if save 5 fails after load 6 has started,
    // load 6 decides the state.
    if (!life.expired() && generation == m_generation) {
      setState(previous);
      applyNativePipeline(previous.settings);
    }
    throw;
  }
  // The generation is not compared here: an overtaken save has still written its row, so the
  // table's listeners must hear of it.
  if (life.expired()) co_return;
  data::SyncedTableListener::notify(kSyncedTable);
}

}  // namespace tarvio::frame
