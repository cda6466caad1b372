/*
 * Loads the sort switch through the DAO and saves it back, publishing each value as state. The
 * constructor reads nothing, so isLoaded stays false until load() has finished.
 */
#include "frame/settings/alphabetical_sort_notifier.h"

#include <utility>

#include <QCoro/QCoroTask>

namespace tarvio::frame {

AlphabeticalSortNotifier::AlphabeticalSortNotifier(std::shared_ptr<data::AppSettingsDao> dao)
    : StateNotifier(AlphabeticalSortState{}), m_dao(std::move(dao)) {}

AlphabeticalSortNotifier::~AlphabeticalSortNotifier() = default;

QCoro::Task<void> AlphabeticalSortNotifier::load() {
  support::LifeToken::Watch life = m_life.watch();
  auto dao = m_dao;
  const auto settings = co_await dao->getUserAgentSettings();
  if (life.expired()) co_return;
  setState({settings.alphabeticalSort, true});
}

QCoro::Task<void> AlphabeticalSortNotifier::setEnabled(bool enabled) {
  auto dao = m_dao;
  // Published before the save, keeping isLoaded as it is: only load() turns that on.
  setState({enabled, state().isLoaded});
  co_await dao->saveAlphabeticalSort(enabled);
}

}  // namespace tarvio::frame
