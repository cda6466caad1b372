#pragma once

#include <cstdint>
#include <memory>

#include <QCoro/QCoroFwd>

#include "frame/home/home_last_activity_cosmic_model.h"
#include "support/coro/life_token.h"
#include "support/state/async_notifier.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::frame {

// The cinematic home's series and movie picks. It reads the repositories without watching them,
// so it changes only through warmFromCache(); a change of account clears it and warms it for the
// new one, so no old account's hero outlives a sign-out or a switch.
class HomeLastActivityCosmicNotifier
    : public support::state::AsyncNotifier<HomeLastActivityCosmicModel> {
 public:
  QCoro::Task<HomeLastActivityCosmicModel> build(support::state::Ref& ref) override;

  // Computes both picks again; publishes only a model with at least one hero.
  QCoro::Task<void> warmFromCache();
  // No heroes, and a running pick of the old account is dropped.
  void reset();

 private:
  QCoro::Task<HomeLastActivityCosmicModel> load();

  support::state::ProviderContainer* m_container = nullptr;
  std::uint64_t m_generation = 0;
  support::LifeToken m_life;
};

}  // namespace tarvio::frame
