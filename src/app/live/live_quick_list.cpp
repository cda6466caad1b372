/*
 * Keeps the channel rows of one category and refills them through a coroutine whose runs can
 * overlap. A load publishes the fetched rows and asks once more, with a forced refresh, when the
 * first answer is short. After each wait it checks that it is still the current load and otherwise
 * leaves the state alone.
 */
#include "live/live_quick_list.h"

#include <algorithm>
#include <utility>

#include <QCoro/QCoroTask>

namespace tarvio::live {

LiveQuickList::LiveQuickList(Services services) : m_services(std::move(services)) {}

// A load still waiting on a fetch then finds its watch ended and returns without touching the
// freed members.
LiveQuickList::~LiveQuickList() { m_life.end(); }

bool LiveQuickList::notePlayerReady(bool ready) {
  if (ready == m_playerReady) return false;
  m_playerReady = ready;
  return true;
}

void LiveQuickList::changed() {
  if (m_services.changed) m_services.changed();
}

void LiveQuickList::opened(const std::string& categoryId, const std::string& categoryName,
                           Streams first) {
  m_previewStreamId.reset();
  m_pickerOpen = false;
  if (!categoryId.empty()) m_categoryId = categoryId;
  m_categoryName = categoryName;
  // Must be read before the move below, which may leave `first` empty.
  m_loading = first.empty();
  m_streams = std::move(first);
  m_playerReady = false;
}

void LiveQuickList::closed() {
  m_previewStreamId.reset();
  m_pickerOpen = false;
  m_streams = Streams();
  m_loading = false;
  m_playerReady = false;
}

void LiveQuickList::storeRows(Streams rows, bool endLoading) {
  m_streams = std::move(rows);
  if (endLoading) m_loading = false;
}

QCoro::Task<void> LiveQuickList::load(std::string categoryId, std::string categoryName,
                                      bool background) {
  // 1
  if (!m_services.fetch || categoryId.empty()) co_return;
  const support::LifeToken::Watch alive = m_life.watch();
  // 2
  const bool same = m_categoryId == categoryId;
  const bool hadChannels = !m_streams.empty();
  // 3
  if (!background) ++m_generation;
  // A background load takes the number without raising it, so it does not stop a foreground load
  // of the same category.
  const std::uint64_t generation = m_generation;
  m_categoryId = categoryId;
  m_categoryName = categoryName;
  if (!background) {
    // With rows on hand, reloading the same category shows no spinner; a new category or an empty
    // list does.
    m_loading = hadChannels ? !same : true;
    m_pickerOpen = false;
    if (!same) {
      m_streams = Streams();
      m_previewStreamId.reset();
    }
    changed();
  }
  // 4
  if (m_services.ensureCategories) m_services.ensureCategories();
  // Still this list's load: nothing ended the list, no later foreground load began and the
  // list still shows the category.
  auto current = [&] {
    // The watch is tested first because the other two tests read members, which are gone once the
    // list is destroyed.
    return alive.alive() && generation == m_generation && m_categoryId == categoryId;
  };
  try {
    // 5
    auto first = m_services.fetch(categoryId, categoryName, false);
    const Streams rows(co_await std::move(first));
    if (!current()) co_return;
    // 6
    if (!rows.empty()) {
      if (m_services.hydrate) m_services.hydrate(rows);
      storeRows(rows, !background);
      changed();
      if (m_services.refreshInBackground) m_services.refreshInBackground(rows);
    }
    // 7
    if (rows.size() < kFewChannels) {
      // Zero, one or two rows lead here; one or two are already on show during this second wait.
      auto again = m_services.fetch(categoryId, categoryName, true);
      Streams fresh(co_await std::move(again));
      if (!current()) co_return;
      if (!fresh.empty()) {
        if (m_services.applyStreams) m_services.applyStreams(fresh);
        storeRows(std::move(fresh), !background);
        changed();
      } else if (!background) {
        // An empty forced answer ends the spinner but replaces no rows.
        m_loading = false;
        changed();
      }
    }
  } catch (...) {
    // 8: the rows shown stay.
    if (!background && current()) {
      m_loading = false;
      changed();
    }
  }
}

int LiveQuickList::selectedIndex(const std::vector<data::LiveStream>& list,
                                 std::optional<std::int64_t> playingListId) const {
  if (list.empty()) return 0;
  const std::optional<std::int64_t> wanted = m_previewStreamId ? m_previewStreamId : playingListId;
  if (!wanted) return 0;
  // A wanted id that is not listed gives row 0: with preview 7 missing and playing 5 at row 2, the
  // result is still 0.
  const auto at = std::find_if(list.begin(), list.end(),
                               [&](const data::LiveStream& s) { return s.streamId == *wanted; });
  return at == list.end() ? 0 : static_cast<int>(at - list.begin());
}

}  // namespace tarvio::live
