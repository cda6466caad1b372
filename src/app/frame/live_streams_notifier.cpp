/*
 * Holds the streams of one selected category, both whole and narrowed by the search text.
 * Selecting a category shows cached streams at once and refreshes them behind, or shows a loading
 * state until the repository answers. Fetched answers and their errors are published only while
 * the notifier lives, the same category is selected and the same repository is in use, since all
 * three can change while a request is suspended.
 */
#include "frame/live_streams_notifier.h"

#include <exception>
#include <utility>

#include <QCoro/QCoroTask>

#include "data/errors/user_facing_error.h"

namespace tarvio::frame {

using catalogue::LiveRepository;

LiveStreamsNotifier::LiveStreamsNotifier(RepositoryOf repository, ReloadCategories reloadCategories)
    : support::state::StateNotifier<LiveStreamsState>(LiveStreamsState{}),
      m_repository(std::move(repository)),
      m_reloadCategories(std::move(reloadCategories)) {}

LiveStreamsNotifier::~LiveStreamsNotifier() = default;

bool LiveStreamsNotifier::stillSelected(const std::weak_ptr<int>& life,
                                        const std::string& categoryId,
                                        const std::shared_ptr<LiveRepository>& repository) const {
  // The life check has to come first, because the other two read the notifier's own members.
  return !life.expired() && state().selectedCategoryId == categoryId &&
         m_repository() == repository;
}

QCoro::Task<void> LiveStreamsNotifier::selectCategory(data::LiveCategory category) {
  auto repository = m_repository();
  if (!repository) co_return;
  const auto& now = state();
  // Selecting the shown category again does nothing while it has visible rows. With none, after a
  // failure or a search without hits, it loads again.
  if (now.selectedCategoryId == category.categoryId && !now.filtered.empty() && !now.isLoading) {
    co_return;
  }
  // The weak token and the copied id and name outlast the suspension, so the code after each
  // co_await can compare them with the current state.
  const std::weak_ptr<int> life = m_life;
  const std::string id = category.categoryId;
  const std::string name = category.categoryName;
  std::vector<data::LiveStream> cached;
  try {
    cached = co_await repository->peekStreamsForCategory(id, name);
  } catch (...) {
    // An unreadable cache is an empty one: the panel is asked.
  }
  if (life.expired() || m_repository() != repository) co_return;
  if (!cached.empty()) {
    // A new state rather than a copy, so the search text and any error of the previous category
    // are gone and both lists are equal. It must be set before the refresh starts, because the
    // refresh returns at once when its category is not the selected one.
    setState(LiveStreamsState{.streams = cached,
                              .filtered = cached,
                              .selectedCategoryId = id,
                              .selectedCategoryName = name});
    refreshCategoryInBackground(std::move(category));
    co_return;
  }
  setState(
      LiveStreamsState{.isLoading = true, .selectedCategoryId = id, .selectedCategoryName = name});
  std::exception_ptr failure;
  try {
    auto answer = co_await repository->getStreamsForCategory(id, name, true);
    if (!stillSelected(life, id, repository)) co_return;
    setState(LiveStreamsState{.streams = answer,
                              .filtered = answer,
                              .selectedCategoryId = id,
                              .selectedCategoryName = name});
  } catch (...) {
    // The exception is kept so that the selection can be checked before it is shown; an error from
    // a category the user has left is dropped.
    failure = std::current_exception();
  }
  if (failure && stillSelected(life, id, repository)) {
    setState(
        state().copyWith({.isLoading = false, .error = data::UserFacingError::message(failure)}));
  }
}

QCoro::Task<void> LiveStreamsNotifier::refreshCategoryInBackground(data::LiveCategory category) {
  auto repository = m_repository();
  if (!repository || state().selectedCategoryId != category.categoryId) co_return;
  const std::weak_ptr<int> life = m_life;
  const std::string id = category.categoryId;
  const std::string name = category.categoryName;
  try {
    auto answer = co_await repository->getStreamsForCategory(id, name, true);
    if (!stillSelected(life, id, repository)) co_return;
    // The search text is read after the wait, so words typed during the request also narrow the
    // new list.
    auto filtered = LiveRepository::filterStreams(answer, state().searchQuery);
    setState(state().copyWith({.streams = std::move(answer), .filtered = std::move(filtered)}));
  } catch (...) {
    // Silent: the cached list stays.
  }
}

QCoro::Task<void> LiveStreamsNotifier::refreshCategory() {
  auto repository = m_repository();
  if (!repository || !state().selectedCategoryId) co_return;
  const std::weak_ptr<int> life = m_life;
  const std::string id = *state().selectedCategoryId;
  const auto name = state().selectedCategoryName;
  setState(state().copyWith({.isLoading = true}));
  std::exception_ptr failure;
  try {
    auto answer =
        co_await repository->getStreamsForCategory(id, name, !LiveRepository::isVirtualId(id));
    if (!stillSelected(life, id, repository)) co_return;
    auto filtered = LiveRepository::filterStreams(answer, state().searchQuery);
    setState(state().copyWith(
        {.streams = std::move(answer), .filtered = std::move(filtered), .isLoading = false}));
    // The streams are already published here. If reloading the categories throws, the handler
    // below adds the error to the state that holds the new list.
    co_await m_reloadCategories();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure && stillSelected(life, id, repository)) {
    setState(
        state().copyWith({.isLoading = false, .error = data::UserFacingError::message(failure)}));
  }
}

void LiveStreamsNotifier::search(std::string query) {
  // Filters the whole list, not the previous result, so shortening the text brings rows back. This
  // must run before query is moved into the state.
  auto filtered = LiveRepository::filterStreams(state().streams, query);
  setState(state().copyWith({.filtered = std::move(filtered), .searchQuery = std::move(query)}));
}

void LiveStreamsNotifier::clearSelection() { setState(LiveStreamsState{}); }

}  // namespace tarvio::frame
