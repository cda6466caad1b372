#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroFwd>

#include "data/records/epg_entry.h"
#include "data/records/live_stream.h"
#include "panel/guide/epg_repository.h"
#include "support/coro/life_token.h"
#include "support/state/async_notifier.h"

namespace tarvio::frame {

// One channel's full guide for the player: the cached grid at once, then the network's when it
// is at least as long, so the player's guide never shrinks. Failures keep what is shown.
class PlayerEpgGridNotifier : public support::state::AsyncNotifier<std::vector<data::EpgEntry>> {
 public:
  explicit PlayerEpgGridNotifier(std::int64_t streamId);
  ~PlayerEpgGridNotifier() override;

  QCoro::Task<std::vector<data::EpgEntry>> build(support::state::Ref& ref) override;

 private:
  QCoro::Task<void> refreshFromNetwork(std::shared_ptr<panel::EpgRepository> repository,
                                       std::optional<data::LiveStream> stream,
                                       std::size_t cachedCount);

  std::int64_t m_streamId;
  support::LifeToken m_life;
};

}  // namespace tarvio::frame
