/*
 * Serves one channel's grid in two steps: build answers from the cache when it can and starts a
 * network refresh behind that answer, which later replaces the value through setData.
 */
#include "frame/guide/player_epg_grid_notifier.h"

#include <utility>

#include <QCoro/QCoroTask>

#include "frame/guide/epg_providers.h"

namespace tarvio::frame {

PlayerEpgGridNotifier::PlayerEpgGridNotifier(std::int64_t streamId) : m_streamId(streamId) {}

PlayerEpgGridNotifier::~PlayerEpgGridNotifier() = default;

QCoro::Task<std::vector<data::EpgEntry>> PlayerEpgGridNotifier::build(support::state::Ref& ref) {
  auto repository = ref.read(epgRepositoryProvider);
  if (!repository) co_return std::vector<data::EpgEntry>{};
  auto stream = liveStreamForId(ref, m_streamId);
  const std::int64_t id = m_streamId;
  // The stream is passed as a copy here, since one of the two calls below still needs it.
  auto cached = co_await repository->getCachedGridForStream(id, stream);
  // Nothing at hand: the value loads from the network, and its failure is the value's error.
  if (cached.empty()) {
    auto grid = co_await repository->getGridForStream(id, std::move(stream));
    co_return grid;
  }
  refreshFromNetwork(std::move(repository), std::move(stream), cached.size());
  co_return cached;
}

QCoro::Task<void> PlayerEpgGridNotifier::refreshFromNetwork(
    std::shared_ptr<panel::EpgRepository> repository, std::optional<data::LiveStream> stream,
    std::size_t cachedCount) {
  const support::LifeToken::Watch life = m_life.watch();
  const std::int64_t id = m_streamId;
  try {
    auto grid = co_await repository->getGridForStream(id, std::move(stream));
    // The life check comes first, before any member is touched. With 48 cached entries, an answer
    // of 30 is dropped and one of 48 or more replaces them.
    if (life.expired() || grid.empty() || grid.size() < cachedCount) co_return;
    setData(std::move(grid));
  } catch (...) {
    // The cached guide stays.
  }
}

}  // namespace tarvio::frame
