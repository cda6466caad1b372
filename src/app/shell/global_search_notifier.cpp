#include "shell/global_search_notifier.h"

#include <QDebug>
#include <QLoggingCategory>

#include "data/search/search_folding.h"

namespace tarvio::shell {

namespace {

Q_LOGGING_CATEGORY(lcSearch, "tarvio.search")

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// A section's lookup: empty without a source, empty and logged on a failure.
template <typename T, typename F>
std::vector<T> lookUp(const F& source, const char* section) {
  if (!source) return {};
  auto found = source();
  if (!found) {
    qCWarning(lcSearch) << "search: the" << section << "lookup failed";
    return {};
  }
  return std::move(*found);
}

}  // namespace

GlobalSearchNotifier::GlobalSearchNotifier(std::function<Sources()> sources)
    : StateNotifier(GlobalSearchResults{}), m_sources(std::move(sources)) {}

std::vector<data::LiveStream> GlobalSearchNotifier::matchLive(
    const std::vector<data::LiveStream>& all, const std::string& text) {
  GlobalSearchNotifier once({});
  return once.matchHeldLive(std::make_shared<const std::vector<data::LiveStream>>(all), text);
}

std::vector<data::LiveStream> GlobalSearchNotifier::matchHeldLive(const Sources::LiveList& list,
                                                                  const std::string& text) {
  if (list != m_foldedFor) {
    m_foldedFor = list;
    m_foldedNames.resize(list->size());
    m_foldedCategories.resize(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
      const auto& stream = (*list)[i];
      data::foldForSearch(stream.name, m_foldedNames[i]);
      data::foldForSearch(stream.categoryName.value_or(std::string()), m_foldedCategories[i]);
    }
  }
  const std::string folded = data::foldForSearch(text);
  std::vector<data::LiveStream> out;
  for (std::size_t i = 0; i < list->size() && out.size() < kLiveLimit; ++i) {
    if (m_foldedNames[i].find(folded) != std::string::npos ||
        m_foldedCategories[i].find(folded) != std::string::npos) {
      out.push_back((*list)[i]);
    }
  }
  return out;
}

void GlobalSearchNotifier::search(const std::string& query) {
  const std::uint64_t generation = ++m_generation;
  const std::string text = trimmed(query);
  setState(state().copyWith(!text.empty(), query));
  if (text.empty()) {
    setState(GlobalSearchResults{});
    return;
  }
  const Sources sources = m_sources ? m_sources() : Sources{};
  GlobalSearchResults next;
  if (sources.allLive) {
    const Sources::LiveList all = sources.allLive();
    if (all) {
      next.live = matchHeldLive(all, text);
    } else {
      qCWarning(lcSearch) << "search: the live lookup failed";
    }
  }
  std::function<std::optional<std::vector<data::VodStream>>()> movies;
  if (sources.movies) movies = [&] { return sources.movies(text); };
  next.movies = lookUp<data::VodStream>(movies, "movie");
  std::function<std::optional<std::vector<data::SeriesListItem>>()> series;
  if (sources.series) series = [&] { return sources.series(text); };
  next.series = lookUp<data::SeriesListItem>(series, "series");
  if (generation != m_generation) return;  // overtaken while it ran
  next.query = query;
  setState(std::move(next));
}

void GlobalSearchNotifier::clear() {
  ++m_generation;
  setState(GlobalSearchResults{});
}

}  // namespace tarvio::shell
