#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/global_search_results.h"
#include "support/state/state_notifier.h"

namespace tarvio::shell {

// Runs a search over the account's live channels, movies and series and publishes the results.
// A source that is unset (no session) gives an empty section; one that fails (nullopt) gives an
// empty section too, logged, and the others still run. A search overtaken by a newer one
// publishes nothing.
class GlobalSearchNotifier : public support::state::StateNotifier<GlobalSearchResults> {
 public:
  static constexpr std::size_t kLiveLimit = 80;

  struct Sources {
    // Every live channel of the account in the repository's order (adult filter applied): the
    // list the screen holds while it is open, null when it could not be read.
    using LiveList = std::shared_ptr<const std::vector<data::LiveStream>>;
    std::function<LiveList()> allLive;
    std::function<std::optional<std::vector<data::VodStream>>(const std::string&)> movies;
    std::function<std::optional<std::vector<data::SeriesListItem>>(const std::string&)> series;
  };

  explicit GlobalSearchNotifier(std::function<Sources()> sources);

  void search(const std::string& query);
  void clear();

  // The channels whose name, or else category name, holds the text; the first 80.
  static std::vector<data::LiveStream> matchLive(const std::vector<data::LiveStream>& all,
                                                 const std::string& text);

 private:
  // The held list's folded names and category names, folded once per list, not per keystroke.
  std::vector<data::LiveStream> matchHeldLive(const Sources::LiveList& list,
                                              const std::string& text);

  std::function<Sources()> m_sources;
  std::uint64_t m_generation = 0;
  Sources::LiveList m_foldedFor;
  std::vector<std::string> m_foldedNames;
  std::vector<std::string> m_foldedCategories;
};

}  // namespace tarvio::shell
