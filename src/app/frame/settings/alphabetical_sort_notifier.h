#pragma once

#include <memory>

#include <QCoro/QCoroFwd>

#include "data/local/app_settings_dao.h"
#include "support/coro/life_token.h"
#include "support/state/state_notifier.h"

namespace tarvio::frame {

// Whether the catalogue lists are sorted by name; the switch is enabled once loaded.
struct AlphabeticalSortState {
  bool enabled = false;
  bool isLoaded = false;

  bool operator==(const AlphabeticalSortState&) const = default;
};

// The sort switch: published at once, then saved; not a synced setting. UI thread only.
class AlphabeticalSortNotifier : public support::state::StateNotifier<AlphabeticalSortState> {
 public:
  explicit AlphabeticalSortNotifier(std::shared_ptr<data::AppSettingsDao> dao);
  ~AlphabeticalSortNotifier() override;

  QCoro::Task<void> load();
  QCoro::Task<void> setEnabled(bool enabled);

 private:
  std::shared_ptr<data::AppSettingsDao> m_dao;
  support::LifeToken m_life;
};

}  // namespace tarvio::frame
