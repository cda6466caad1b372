/*
 * Looks one text up in three repositories in turn and puts the outcome into the notifier's state
 * in one step. Channels are matched here against a folded copy of the channel list, kept in m_held
 * between searches; movies and series are looked up by their own repositories. The coroutines can
 * outlast the notifier, so after a wait they check a life watch before touching members, and a
 * search also checks its generation number.
 */
#include "shell/global_search_notifier.h"

#include <exception>
#include <utility>

#include <QDebug>
#include <QLoggingCategory>

#include "data/search/search_folding.h"
#include "support/coro/next_turn.h"
#include "support/coro/off_loop.h"
#include "support/log/redact.h"

namespace tarvio::shell {

namespace {

Q_LOGGING_CATEGORY(lcSearch, "tarvio.search")

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

void logFailure(const char* section, const std::exception& e) {
  qCWarning(lcSearch).noquote() << "search: the" << section << "lookup failed:"
                                << QString::fromStdString(support::log::redact(e.what()));
}

// A section's lookup: what it found, or nothing (logged) when it failed.
template <typename T, typename Start>
QCoro::Task<std::vector<T>> lookUp(Start start, const char* section) {
  try {
    auto found = co_await start();
    co_return found;
  } catch (const std::exception& e) {
    logFailure(section, e);
  }
  co_return std::vector<T>{};
}

}  // namespace

GlobalSearchNotifier::GlobalSearchNotifier(std::function<Sources()> sources)
    : StateNotifier(GlobalSearchResults{}), m_sources(std::move(sources)) {}

GlobalSearchNotifier::~GlobalSearchNotifier() = default;

// Runs on a worker when called from heldLive, so it is static and touches no notifier state. Both
// folded lists keep the order and length of the channel list: entry i of each belongs to channel
// i, which match relies on.
auto GlobalSearchNotifier::fold(const std::shared_ptr<catalogue::LiveRepository>& from,
                                LiveList list) -> std::shared_ptr<HeldLive> {
  auto held = std::make_shared<HeldLive>();
  held->from = from;
  held->foldedNames.resize(list->size());
  held->foldedCategories.resize(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& stream = (*list)[i];
    data::foldForSearch(stream.name, held->foldedNames[i]);
    data::foldForSearch(stream.categoryName.value_or(std::string()), held->foldedCategories[i]);
  }
  held->list = std::move(list);
  return held;
}

std::vector<data::LiveStream> GlobalSearchNotifier::match(const HeldLive& held,
                                                          const std::string& text) {
  // The text is folded the same way as the names, or the two would not compare. A text that folds
  // to nothing is found at position 0 of any name, so it matches channels up to the limit.
  const std::string folded = data::foldForSearch(text);
  std::vector<data::LiveStream> out;
  const auto& list = *held.list;
  for (std::size_t i = 0; i < list.size() && out.size() < kLiveLimit; ++i) {
    if (held.foldedNames[i].find(folded) != std::string::npos ||
        held.foldedCategories[i].find(folded) != std::string::npos) {
      out.push_back(list[i]);
    }
  }
  return out;
}

std::vector<data::LiveStream> GlobalSearchNotifier::matchLive(
    const std::vector<data::LiveStream>& all, const std::string& text) {
  const auto held = fold(nullptr, std::make_shared<const std::vector<data::LiveStream>>(all));
  return match(*held, text);
}

QCoro::Task<std::shared_ptr<GlobalSearchNotifier::HeldLive>> GlobalSearchNotifier::heldLive(
    std::shared_ptr<catalogue::LiveRepository> repository) {
  // A repository that is gone locks to null and so never equals the one asked for; callers pass
  // one that is not null.
  if (m_held && m_held->from.lock() == repository) {
    auto held = m_held;  // a copy: co_return of a member moves it
    co_return held;
  }
  // Taken before the first wait, because the notifier may be destroyed during it. The coroutine
  // owns the list it built, so it can still return it then; only storing it in m_held needs the
  // notifier alive.
  const support::LifeToken::Watch life = m_life.watch();
  auto all = co_await repository->getAllLiveStreams();
  // Folding every channel's texts would hold the loop on a large list: it runs on a worker.
  auto folding = support::offLoop([list = std::make_shared<const std::vector<data::LiveStream>>(
                                       std::move(all))] { return fold(nullptr, list); });
  auto held = co_await std::move(folding);
  held->from = repository;
  if (!life.expired()) m_held = held;
  co_return held;
}

QCoro::Task<void> GlobalSearchNotifier::search(std::string query) {
  // Counted up before the blank check, so emptying the text also overtakes a search that is still
  // waiting.
  const std::uint64_t generation = ++m_generation;
  const std::string text = trimmed(query);
  // The earlier results stay in the state, marked as loading, until the new ones replace them.
  setState(state().copyWith(!text.empty(), query));
  if (text.empty()) {
    setState(GlobalSearchResults{});
    co_return;
  }
  const Sources sources = m_sources ? m_sources() : Sources{};
  const support::LifeToken::Watch life = m_life.watch();
  // Still the newest search of a notifier that is still there.
  const auto current = [this, life, generation] {
    // The life check must come first: m_generation is read through this, which is no longer valid
    // once life has expired.
    return !life.expired() && generation == m_generation;
  };
  // Gathered apart from the state and published whole at the end. Its loading flag is false from
  // the start, so publishing it also ends the loading.
  GlobalSearchResults next;
  next.query = query;
  if (sources.live) {
    try {
      const auto held = co_await heldLive(sources.live);
      if (!current()) co_return;
      next.live = match(*held, text);
    } catch (const std::exception& e) {
      if (!current()) co_return;
      logFailure("live", e);
    }
  }
  co_await support::nextTurn();
  if (!current()) co_return;
  if (sources.movies) {
    // The references stay valid across the wait, since sources and text live in this coroutine's
    // frame until the lookup is done.
    const auto find = [&sources, &text] { return sources.movies->searchMovies(text); };
    next.movies = co_await lookUp<data::VodStream>(find, "movie");
    if (!current()) co_return;
  }
  co_await support::nextTurn();
  if (!current()) co_return;
  if (sources.series) {
    const auto find = [&sources, &text] { return sources.series->searchSeriesItems(text); };
    next.series = co_await lookUp<data::SeriesListItem>(find, "series");
    if (!current()) co_return;
  }
  setState(std::move(next));
}

// Leaves the state and the generation alone, so it neither shows anything nor overtakes a search
// running beside it. The rows it gets back are dropped; what remains is the channel list that
// heldLive stores.
QCoro::Task<void> GlobalSearchNotifier::prepare() {
  const Sources sources = m_sources ? m_sources() : Sources{};
  const support::LifeToken::Watch life = m_life.watch();
  // A blank search builds a repository's search index and finds nothing.
  const std::string blank = " ";
  if (sources.live) {
    try {
      co_await heldLive(sources.live);
    } catch (const std::exception& e) {
      if (life.expired()) co_return;
      logFailure("live", e);
    }
  }
  co_await support::nextTurn();
  if (life.expired()) co_return;
  if (sources.movies) {
    const auto build = [&sources, &blank] { return sources.movies->searchMovies(blank); };
    co_await lookUp<data::VodStream>(build, "movie");
  }
  co_await support::nextTurn();
  if (life.expired()) co_return;
  if (sources.series) {
    const auto build = [&sources, &blank] { return sources.series->searchSeriesItems(blank); };
    co_await lookUp<data::SeriesListItem>(build, "series");
  }
}

void GlobalSearchNotifier::releaseHeldLive() { m_held.reset(); }

void GlobalSearchNotifier::clear() {
  // Makes a running search find itself overtaken, so it cannot publish over the emptied state.
  ++m_generation;
  setState(GlobalSearchResults{});
}

}  // namespace tarvio::shell
