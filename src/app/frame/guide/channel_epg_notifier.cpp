/*
 * Fills the maps of current and next programmes per channel in two stages: hydrate() shows what
 * the local cache holds, then the refresh passes ask the repository, first for up to kFirstPass
 * channels and then for the rest in spaced batches. A pass starts with begin(), which notes the
 * notifier's life, the generation and the repository. After a wait, gone() must be asked before
 * mayMerge() or any member, since the notifier may have ended meanwhile. Results enter the state
 * through mergeMaps(), which adds and replaces but does not remove; clear() empties the state and
 * outdates the passes still running.
 */
#include "frame/guide/channel_epg_notifier.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include "support/coro/next_turn.h"
#include "support/log/redact.h"

namespace tarvio::frame {

using data::EpgEntry;
using data::LiveStream;

namespace {

ChannelEpgNotifier::Entries optionalEntries(const std::map<std::int64_t, EpgEntry>& entries) {
  ChannelEpgNotifier::Entries out;
  for (const auto& [id, entry] : entries) out.emplace(id, entry);
  return out;
}

std::vector<LiveStream> slice(const std::vector<LiveStream>& streams, std::size_t from,
                              std::size_t count) {
  // Both ends are cut to the list: of 5 streams, from 4 and count 3 give the one at index 4, and a
  // start past the end gives none.
  const auto begin = streams.begin() + static_cast<std::ptrdiff_t>(std::min(from, streams.size()));
  const auto end =
      streams.begin() + static_cast<std::ptrdiff_t>(std::min(from + count, streams.size()));
  return {begin, end};
}

// The programme on air of one channel, asked again from the panel; none when that fails.
QCoro::Task<std::optional<EpgEntry>> nowOrNone(std::shared_ptr<panel::EpgRepository> repository,
                                               LiveStream stream) {
  try {
    // Read before the stream is moved from, because the order in which a call's arguments are
    // evaluated is not fixed.
    const std::int64_t id = stream.streamId;
    co_return co_await repository->getNowPlaying(id, std::move(stream), true);
  } catch (...) {
    co_return std::nullopt;
  }
}

}  // namespace

ChannelEpgNotifier::ChannelEpgNotifier(EpgRepositoryOf epg, LiveRepositoryOf live, Secrets secrets,
                                       std::chrono::milliseconds slowPause)
    : support::state::StateNotifier<ChannelEpgState>(ChannelEpgState{}),
      m_epg(std::move(epg)),
      m_live(std::move(live)),
      m_secrets(std::move(secrets)),
      m_slowPause(slowPause) {}

ChannelEpgNotifier::~ChannelEpgNotifier() = default;

ChannelEpgNotifier::Pass ChannelEpgNotifier::begin(
    std::shared_ptr<panel::EpgRepository> repository) const {
  return Pass{m_life.watch(), m_generation, std::move(repository)};
}

bool ChannelEpgNotifier::gone(const Pass& pass) { return pass.life.expired(); }

// Two things outdate a pass: clear() raises the generation, and m_epg() may by now give another
// repository, whose state must not receive these answers. It reads members, so ask it only for a
// pass that is not gone().
bool ChannelEpgNotifier::mayMerge(const Pass& pass) const {
  return pass.generation == m_generation && m_epg() == pass.repository;
}

// A time range without a title is enough. An entry with neither is passed over by mergeMaps(), so
// it cannot replace a programme already known.
bool ChannelEpgNotifier::isShowable(const EpgEntry& entry) {
  return !entry.title.empty() || !entry.timeRangeDisplay().empty();
}

std::map<std::int64_t, std::string> ChannelEpgNotifier::sourcesFromNow(const Entries& now) {
  std::map<std::int64_t, std::string> out;
  for (const auto& [id, entry] : now) {
    if (entry && !entry->source.empty()) out[id] = entry->source;
  }
  return out;
}

// Works on a copy and sets it once, so listeners see programmes, sources and flags change
// together. A channel that is absent or has none keeps its former entry. hasLoaded turns true even
// when no entry was taken over.
void ChannelEpgNotifier::mergeMaps(const Entries& now, const Entries& next) {
  ChannelEpgState merged = state();
  ChannelEpgState::Entries::Edit nowEdit(merged.nowByStream);
  for (const auto& [id, entry] : now) {
    if (entry && isShowable(*entry)) nowEdit.put(id, *entry);
  }
  ChannelEpgState::Entries::Edit nextEdit(merged.nextByStream);
  for (const auto& [id, entry] : next) {
    if (entry && isShowable(*entry)) nextEdit.put(id, *entry);
  }
  ChannelEpgState::Sources::Edit sourceEdit(merged.sourceByStream);
  for (auto& [id, source] : sourcesFromNow(now)) sourceEdit.put(id, std::move(source));
  merged.nowByStream = std::move(nowEdit).done();
  merged.nextByStream = std::move(nextEdit).done();
  merged.sourceByStream = std::move(sourceEdit).done();
  merged.isLoading = false;
  merged.hasLoaded = true;
  setState(std::move(merged));
}

QCoro::Task<void> ChannelEpgNotifier::hydrate(Pass pass, Streams streams) {
  try {
    if (!m_indexesWarmed) {
      co_await pass.repository->warmLocalCacheIndexes();
      if (gone(pass) || !mayMerge(pass)) co_return;
      // Set only after the check: a clear() during the wait has invalidated the indexes, and
      // marking them warm then would keep the next hydrate() from warming them again.
      m_indexesWarmed = true;
    }
    // A large list is read a slice a turn, so keys pressed meanwhile are not held; merged once.
    Entries now;
    Entries next;
    for (std::size_t from = 0; from < streams.size(); from += kHydrateSlice) {
      if (from > 0) {
        co_await support::nextTurn();
        if (gone(pass) || !mayMerge(pass)) co_return;
      }
      auto part = slice(streams, from, kHydrateSlice);
      auto maps = co_await pass.repository->hydrateMapsFromLocalCache(std::move(part));
      if (gone(pass) || !mayMerge(pass)) co_return;
      for (auto& [id, entry] : maps.now) now.insert_or_assign(id, std::move(entry));
      for (auto& [id, entry] : maps.next) next.insert_or_assign(id, std::move(entry));
    }
    mergeMaps(now, next);
  } catch (...) {
    // An unreadable cache leaves the maps to the network.
  }
}

QCoro::Task<void> ChannelEpgNotifier::hydrateForStreams(Streams streams) {
  auto repository = m_epg();
  if (!repository || streams.empty()) co_return;
  co_await hydrate(begin(std::move(repository)), std::move(streams));
}

QCoro::Task<void> ChannelEpgNotifier::applyStreams(Streams streams) {
  const support::LifeToken::Watch life = m_life.watch();
  co_await hydrateForStreams(streams);
  // Not awaited: the caller gets control back once the cache has been read, while the network pass
  // runs on by itself. The check is needed because that pass begins by reading m_epg.
  if (!life.expired()) refreshInBackground(std::move(streams));
}

QCoro::Task<void> ChannelEpgNotifier::loadForStreams(Streams streams) {
  co_await applyStreams(std::move(streams));
}

QCoro::Task<void> ChannelEpgNotifier::refreshInBackground(Streams streams) {
  auto repository = m_epg();
  if (!repository || streams.empty()) co_return;
  const Pass pass = begin(repository);
  auto first = slice(streams, 0, kFirstPass);
  try {
    auto nowAsked = first;
    const auto now = co_await repository->preloadNowPlaying(std::move(nowAsked));
    const auto next = co_await repository->preloadNextProgram(std::move(first));
    if (!gone(pass) && mayMerge(pass)) mergeMaps(now, next);
  } catch (...) {
    if (!gone(pass)) setState(state().copyWith(false));
  }
  // Reached after a failure of the first pass too, so the remaining channels still get their turn.
  if (streams.size() > kFirstPass && !gone(pass) && mayMerge(pass)) {
    refreshRemainingInBackground(std::move(streams), kFirstPass);
  }
}

QCoro::Task<void> ChannelEpgNotifier::refreshRemainingInBackground(Streams streams,
                                                                   std::size_t from) {
  auto repository = m_epg();
  if (!repository) co_return;
  const Pass pass = begin(repository);
  // Copied into the frame because the sleep can be reached after the notifier is gone, when
  // m_slowPause can no longer be read; the check at the top of the loop then ends the pass.
  const auto pause = m_slowPause;
  for (std::size_t offset = from; offset < streams.size(); offset += kSlowBatch) {
    if (gone(pass) || !mayMerge(pass)) co_return;
    try {
      auto batch = slice(streams, offset, kSlowBatch);
      auto nowAsked = batch;
      const auto now = co_await repository->preloadNowPlaying(std::move(nowAsked));
      const auto next = co_await repository->preloadNextProgram(std::move(batch));
      if (!gone(pass) && mayMerge(pass)) mergeMaps(now, next);
    } catch (...) {
      // A failed batch is skipped; the known programmes stay.
    }
    co_await QCoro::sleepFor(pause);
  }
}

QCoro::Task<void> ChannelEpgNotifier::forceNetworkRefresh(std::vector<LiveStream> streams) {
  auto repository = m_epg();
  if (!repository || streams.empty()) co_return;
  const Pass pass = begin(repository);
  setState(state().copyWith(true));
  Entries now;
  for (std::size_t offset = 0; offset < streams.size(); offset += kForcedParallel) {
    const auto batch = slice(streams, offset, kForcedParallel);
    std::vector<QCoro::Task<std::optional<EpgEntry>>> asked;
    asked.reserve(batch.size());
    // A QCoro task starts when it is called, so the whole batch is under way before the first is
    // awaited, and kForcedParallel bounds how many run at once. nowOrNone() turns a failure into
    // none, so one channel cannot end the refresh.
    for (const auto& stream : batch) asked.push_back(nowOrNone(repository, stream));
    for (std::size_t i = 0; i < batch.size(); ++i) {
      now[batch[i].streamId] = co_await std::move(asked[i]);
    }
    if (gone(pass)) co_return;
  }
  try {
    const auto next = co_await repository->preloadNextProgram(std::move(streams));
    if (gone(pass)) co_return;
    if (mayMerge(pass)) {
      mergeMaps(now, next);
      co_return;
    }
  } catch (...) {
    // Only the loading flag goes.
  }
  if (!gone(pass)) setState(state().copyWith(false));
}

QCoro::Task<void> ChannelEpgNotifier::prioritizeStream(LiveStream stream) {
  auto repository = m_epg();
  if (!repository) co_return;
  const Pass pass = begin(repository);
  const std::int64_t id = stream.streamId;
  try {
    std::vector<LiveStream> one{stream};
    const Streams hydrated(one);
    // The cached programme comes first; hydrate() swallows its own failures, so the repository is
    // asked in either case.
    co_await hydrate(pass, hydrated);
    if (gone(pass)) co_return;
    const auto now = co_await repository->getNowPlaying(id, stream, false);
    const auto next = co_await repository->preloadNextProgram(std::move(one));
    if (gone(pass)) co_return;
    const auto found = next.find(id);
    Entries nextOfOne{{id, found == next.end() ? std::nullopt : found->second}};
    Entries nowOfOne{{id, now}};
    if (mayMerge(pass)) mergeMaps(nowOfOne, nextOfOne);
  } catch (...) {
    // The channel keeps what it had.
  }
}

QCoro::Task<void> ChannelEpgNotifier::hydrateEntireAccountCache() {
  auto repository = m_epg();
  if (!repository) co_return;
  const Pass pass = begin(repository);
  try {
    co_await repository->warmLocalCacheIndexes();
    if (gone(pass) || !mayMerge(pass)) co_return;
    m_indexesWarmed = true;
    const auto maps = co_await repository->hydrateAllCachedFromLocalIndexes();
    // With nothing cached no merge is made, as mergeMaps() would set hasLoaded for an empty
    // result.
    if (gone(pass) || (maps.now.empty() && maps.next.empty())) co_return;
    if (mayMerge(pass)) mergeMaps(optionalEntries(maps.now), maps.next);
  } catch (...) {
    // Nothing cached to show.
  }
}

void ChannelEpgNotifier::clear() {
  // The raised generation makes running passes fail mayMerge(), so old answers cannot refill the
  // emptied state. The warmed flag falls with the indexes, so the next hydrate() warms them again.
  // Without a repository the state is still emptied.
  m_indexesWarmed = false;
  ++m_generation;
  if (auto repository = m_epg()) repository->invalidateLocalIndexes();
  setState(ChannelEpgState{});
}

QCoro::Task<std::string> ChannelEpgNotifier::downloadAll(
    Pass pass, std::shared_ptr<catalogue::LiveRepository> live) {
  const auto channels = co_await live->getAllLiveStreams();
  if (channels.empty()) co_return std::string(kNoChannelsText);
  const int xmltv = co_await pass.repository->warmXmltvCacheFromSettings();
  if (gone(pass)) co_return std::string();
  co_await forceNetworkRefresh(channels);
  if (gone(pass)) co_return std::string();
  // Counts over the whole state, so programmes known before this download count too. With 120
  // titled ones and 300 channels, "120/300 canale" follows kDoneText, and 45 XMLTV keys add ",
  // XMLTV 45 chei".
  const auto withTitle = std::count_if(state().nowByStream.begin(), state().nowByStream.end(),
                                       [](const auto& e) { return !e.second->title.empty(); });
  std::string text = std::string(kDoneText) + std::to_string(withTitle) + "/" +
                     std::to_string(channels.size()) + " canale";
  if (xmltv >= 1) text += ", XMLTV " + std::to_string(xmltv) + " chei";
  co_return text;
}

QCoro::Task<std::string> ChannelEpgNotifier::forceDownloadAllDeviceEpg() {
  auto epg = m_epg();
  auto live = m_live();
  if (!epg || !live) co_return std::string(kNoRepositoryText);
  const support::LifeToken::Watch life = m_life.watch();
  // Read before the first wait: the handlers below can run when the notifier is gone, and
  // m_secrets with it.
  const auto secrets = m_secrets ? m_secrets() : std::vector<std::string>{};
  setState(state().copyWith(true));
  std::string result;
  try {
    result = co_await downloadAll(begin(epg), std::move(live));
  } catch (const std::exception& e) {
    result = std::string(kFailedText) + support::log::redact(e.what(), secrets);
  } catch (...) {
    result = std::string(kFailedText) + "?";
  }
  // Needed for every outcome: with no channels, downloadAll() returns before any merge could clear
  // the loading flag.
  if (!life.expired()) setState(state().copyWith(false));
  co_return result;
}

}  // namespace tarvio::frame
