/*
 * Loads, refreshes and searches the channels of the selected live category while calls may
 * overlap. A selection shows the cached list and refreshes it behind, or, without one, shows the
 * loading state and waits for the answer. Since the selection, the repository or the notifier
 * itself can change during a wait, each answer is checked before it touches the state: by the
 * selection counter after the cache read, by fateOf after a load.
 */
#include "frame/catalogue/live_streams_notifier.h"

#include <exception>
#include <utility>

#include <QCoro/QCoroTask>

#include "data/errors/user_facing_error.h"
#include "support/text/text_functions.h"

namespace tarvio::frame {

using catalogue::LiveRepository;
using Streams = LiveStreamsState::Streams;

namespace {

// The search over a list; without a query the list itself, shared.
Streams filteredOf(const Streams& streams, const std::string& query) {
  // A query of blanks trims to nothing and counts as no query.
  if (support::text::trimmed(query).empty()) return streams;
  return LiveRepository::filterStreams(streams, query);
}

}  // namespace

LiveStreamsNotifier::LiveStreamsNotifier(RepositoryOf repository, ReloadCategories reloadCategories)
    : support::state::StateNotifier<LiveStreamsState>(LiveStreamsState{}),
      m_repository(std::move(repository)),
      m_reloadCategories(std::move(reloadCategories)) {}

LiveStreamsNotifier::~LiveStreamsNotifier() = default;

LiveStreamsNotifier::Fate LiveStreamsNotifier::fateOf(
    const support::LifeToken::Watch& life, const LiveStreamsNotifier* self,
    const std::string& categoryId, const std::shared_ptr<LiveRepository>& repository) {
  // The life check has to come first: with the notifier gone, self must not be followed. No
  // selection at all also differs from the id and drops the answer.
  if (life.expired() || self->state().selectedCategoryId != categoryId) return Fate::drop;
  const auto now = self->m_repository();
  if (now == repository) return Fate::publish;
  // A replaced repository means the answer came from the old one, so the new one is asked; none
  // means the session ended.
  return now ? Fate::askAgain : Fate::drop;
}

QCoro::Task<void> LiveStreamsNotifier::selectCategory(data::LiveCategory category) {
  auto repository = m_repository();
  if (!repository) co_return;
  const auto& now = state();
  // Choosing the shown category again does nothing, unless its visible list is empty or still
  // loading. A search without hits counts as empty, so the category is then loaded anew and the
  // query cleared.
  if (now.selectedCategoryId == category.categoryId && !now.filtered.empty() && !now.isLoading) {
    co_return;
  }
  const support::LifeToken::Watch life = m_life.watch();
  // During the cache read the state still names the former category, so only the counter can tell
  // selections apart: A takes turn 1, B turn 2, and A's read then finds 1 != 2 and stops.
  const std::uint64_t turn = ++m_selections;
  const std::string id = category.categoryId;
  const std::string name = category.categoryName;
  std::vector<data::LiveStream> cached;
  try {
    cached = co_await repository->peekStreamsForCategory(id, name);
  } catch (...) {
    // An unreadable cache is an empty one: the panel is asked.
  }
  if (life.expired() || turn != m_selections) co_return;  // a later selection won
  // These rows came from a replaced repository, so the selection starts over with the current one.
  if (m_repository() != repository) {
    co_await selectCategory(std::move(category));
    co_return;
  }
  if (!cached.empty()) {
    const Streams shown(std::move(cached));
    setState(LiveStreamsState{.streams = shown,
                              .filtered = shown,
                              .selectedCategoryId = id,
                              .selectedCategoryName = name});
    // Must follow setState, because the refresh returns at once unless the state already names
    // this category. It is not awaited.
    refreshCategoryInBackground(std::move(category));
    co_return;
  }
  setState(
      LiveStreamsState{.isLoading = true, .selectedCategoryId = id, .selectedCategoryName = name});
  // A catch block can't contain co_await, so the failure is kept and handled after it.
  std::exception_ptr failure;
  Fate fate = Fate::drop;
  try {
    auto answer = co_await repository->getStreamsForCategory(id, name, true);
    fate = fateOf(life, this, id, repository);
    if (fate == Fate::publish) {
      const Streams shown(std::move(answer));
      setState(LiveStreamsState{.streams = shown,
                                .filtered = shown,
                                .selectedCategoryId = id,
                                .selectedCategoryName = name});
    }
  } catch (...) {
    failure = std::current_exception();
    // Failures are judged too: an error from a replaced repository leads to a new request, not to
    // a message.
    fate = fateOf(life, this, id, repository);
  }
  if (fate == Fate::askAgain) {
    co_await selectCategory(std::move(category));
  } else if (failure && fate == Fate::publish) {
    setState(
        state().copyWith({.isLoading = false, .error = data::UserFacingError::message(failure)}));
  }
}

QCoro::Task<void> LiveStreamsNotifier::refreshCategoryInBackground(data::LiveCategory category) {
  auto repository = m_repository();
  if (!repository || state().selectedCategoryId != category.categoryId) co_return;
  const support::LifeToken::Watch life = m_life.watch();
  const std::string id = category.categoryId;
  const std::string name = category.categoryName;
  try {
    auto answer = co_await repository->getStreamsForCategory(id, name, true);
    // Nothing is asked again here; a replaced repository just ends the refresh.
    if (fateOf(life, this, id, repository) != Fate::publish) co_return;
    const Streams streams(std::move(answer));
    // The query is read after the wait, so a search typed meanwhile is applied to the new
    // channels.
    setState(state().copyWith(
        {.streams = streams, .filtered = filteredOf(streams, state().searchQuery)}));
  } catch (...) {
    // Silent: the cached list stays.
  }
}

QCoro::Task<void> LiveStreamsNotifier::refreshCategory() {
  auto repository = m_repository();
  if (!repository || !state().selectedCategoryId) co_return;
  const support::LifeToken::Watch life = m_life.watch();
  const std::string id = *state().selectedCategoryId;
  const auto name = state().selectedCategoryName;
  // The old channels stay visible while loading, and any earlier error goes.
  setState(state().copyWith({.isLoading = true}));
  std::exception_ptr failure;
  Fate fate = Fate::drop;
  try {
    auto answer =
        co_await repository->getStreamsForCategory(id, name, !LiveRepository::isVirtualId(id));
    fate = fateOf(life, this, id, repository);
    if (fate == Fate::publish) {
      const Streams streams(std::move(answer));
      setState(state().copyWith({.streams = streams,
                                 .filtered = filteredOf(streams, state().searchQuery),
                                 .isLoading = false}));
      // Inside the try, so a failure here becomes this list's error while the new channels stay.
      // The fate is then worked out again, as this wait too may outlast the notifier.
      co_await m_reloadCategories();
    }
  } catch (...) {
    failure = std::current_exception();
    fate = fateOf(life, this, id, repository);
  }
  if (fate == Fate::askAgain) {
    co_await refreshCategory();
  } else if (failure && fate == Fate::publish) {
    setState(
        state().copyWith({.isLoading = false, .error = data::UserFacingError::message(failure)}));
  }
}

void LiveStreamsNotifier::search(std::string query) {
  // Filters all loaded channels, not the last result, so shortening a query brings channels back.
  // It runs before the query is moved into the state.
  auto filtered = filteredOf(state().streams, query);
  setState(state().copyWith({.filtered = std::move(filtered), .searchQuery = std::move(query)}));
}

void LiveStreamsNotifier::clearSelection() {
  // Stops a selection still reading its cache; later loads are dropped because the new state names
  // no category.
  ++m_selections;
  setState(LiveStreamsState{});
}

}  // namespace tarvio::frame
