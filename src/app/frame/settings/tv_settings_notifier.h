#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroFwd>

#include "data/local/tv_settings_dao.h"
#include "frame/settings/tv_settings_state.h"
#include "playback/playback_buffer_native.h"
#include "support/coro/life_token.h"
#include "support/state/state_notifier.h"

namespace tarvio::frame {

// The signed-in account's TV settings: loaded at creation and on every account change, the
// defaults while signed out. A change is published at once and saved for the account; a failed
// save puts the previous settings (and buffer profile) back and passes the error on. A load or
// save overtaken by a newer one publishes nothing. UI thread only.
class TvSettingsNotifier : public support::state::StateNotifier<TvSettingsState> {
 public:
  static constexpr const char* kSyncedTable = "tv_experience_settings";
  using AccountId = std::function<std::optional<std::int64_t>()>;

  TvSettingsNotifier(std::shared_ptr<data::TvSettingsDao> dao, AccountId accountId,
                     playback::PlaybackBufferNative& buffer);
  ~TvSettingsNotifier() override;

  // Read errors reach the caller.
  QCoro::Task<void> load();
  // Starts load() and logs its failure.
  void reload();
  QCoro::Task<void> update(data::TvExperienceSettings settings);

  // Expires with the notifier.
  support::LifeToken::Watch lifeToken() const { return m_life.watch(); }

  // The prefer-HLS flag the stream preference stands for (automatic: the record's own switch).
  static bool preferHlsOf(const data::TvExperienceSettings& settings);

 private:
  void publish(data::TvExperienceSettings settings);
  void applyNativePipeline(const data::TvExperienceSettings& settings);

  std::shared_ptr<data::TvSettingsDao> m_dao;
  AccountId m_accountId;
  playback::PlaybackBufferNative& m_buffer;
  std::uint64_t m_generation = 0;
  support::LifeToken m_life;
};

}  // namespace tarvio::frame
