/*
 * Turns the search notifier's state into what the page shows and sends chosen rows to the router.
 * Typed text goes to the notifier, whose published state comes back through a subscription and is
 * flattened into one list of headings and results. A row remembers its section and its place
 * there, which is how open finds the record again. Work starts in attach, once a container is
 * there, whether it came with the constructor or later through servicesArrived.
 */
#include "shell/global_search_view_model.h"

#include <QCoro/QCoroTask>

#include <QPointer>

#include "frame/parental/request_adult_access.h"
#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "playback/global_playback_gate.h"
#include "shell/global_search_providers.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "ui/strings/app_strings.h"

namespace tarvio::shell {

namespace {

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

// The parental check, then every other player stops (preview, VOD prefetch, VOD, radio), then
// the live player opens on the whole result list, so zapping moves through the results. Each
// step goes on only while the page and its row are still there.
QCoro::Task<void> openLiveResult(QPointer<GlobalSearchViewModel> page,
                                 support::state::ProviderContainer* c,
                                 std::shared_ptr<support::router::Router> router,
                                 std::vector<data::LiveStream> list, std::size_t index) {
  // A copy, because the list is moved away at the end and the row is compared again after each
  // wait.
  const data::LiveStream row = list[index];
  // A newer search can replace the results while the parental check is open, so the same place
  // must still hold the same stream. The page is tested first: once it is gone, the container is
  // not touched.
  const auto stillThere = [&] {
    if (!page) return false;
    const auto& live = c->read(globalSearchProvider).live;
    return index < live.size() && live[index].streamId == row.streamId;
  };
  std::string label = "search_live:" + std::to_string(row.streamId);
  const bool allowed = co_await frame::requestAdultAccess(*c, std::move(label), row.isAdult,
                                                          row.categoryName, page.data());
  if (!allowed || !stillThere()) co_return;
  co_await playback::GlobalPlaybackGate::instance().stopAll(playback::ActivePlayerKind::live);
  if (!stillThere()) co_return;
  // The list and the chosen place are handed over before the player's route is opened.
  frame::setPlaybackSession(*c, std::move(list), static_cast<int>(index));
  router->push("/player");
}

}  // namespace

GlobalSearchViewModel::GlobalSearchViewModel(QObject* parent) : ScopedViewModel(parent) {}

// With the container at hand the page attaches at once; the other constructor leaves m_container
// null until servicesArrived, and the methods below allow for that.
GlobalSearchViewModel::GlobalSearchViewModel(support::state::ProviderContainer& container,
                                             QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container) {
  attach();
}

void GlobalSearchViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  attach();
}

GlobalSearchViewModel::~GlobalSearchViewModel() {
  // The channel list is needed only while the page is open. Without a container none was ever
  // asked for.
  if (m_container) m_container->notifier(globalSearchProvider).releaseHeldLive();
}

void GlobalSearchViewModel::attach() {
  if (!m_container) return;
  m_router = m_container->read(frame::appRouterProvider);
  // The rows depend on the results and also on the preferences, since the section headings are in
  // the chosen language; either change rebuilds them.
  m_results = m_container->listen(globalSearchProvider,
                                  [this](const auto&, const auto&) { resultsUpdated(); });
  m_preferences = m_container->listen(frame::appPreferencesProvider,
                                      [this](const auto&, const auto&) { resultsUpdated(); });
  // A page made again shows the text its held results answer: text and results never disagree.
  const QString held = QString::fromStdString(m_container->read(globalSearchProvider).query);
  // The notifier outlives the page, so a query from an earlier visit can still be there.
  if (held != m_text) {
    m_text = held;
    emit textChanged();
  }
  m_rows.setRows(buildRows());
  // The channel list and the search indexes are read before the first keystroke.
  m_container->notifier(globalSearchProvider).prepare();  // not awaited
}

void GlobalSearchViewModel::setText(const QString& text) {
  // Writing the same text back, as a bound input field may do, starts no second search.
  if (text == m_text) return;
  m_text = text;
  emit textChanged();
  if (m_container)
    m_container->notifier(globalSearchProvider).search(text.toStdString());  // not awaited
}

bool GlobalSearchViewModel::loading() const {
  return m_container && m_container->read(globalSearchProvider).isLoading;
}

void GlobalSearchViewModel::resultsUpdated() {
  // The rows are replaced before the signal, so whoever handles it already reads the new ones.
  m_rows.setRows(buildRows());
  emit resultsChanged();
}

// Judged by the query in the state, not by m_text. During a first search the lists are still
// empty, so this gives Empty while loading is true; the two have to be read together.
GlobalSearchViewModel::View GlobalSearchViewModel::view() const {
  if (!m_container) return View::Hint;
  const auto& r = m_container->read(globalSearchProvider);
  if (QString::fromStdString(r.query).trimmed().isEmpty()) return View::Hint;
  if (r.live.empty() && r.movies.empty() && r.series.empty()) return View::Empty;
  return View::Results;
}

QString GlobalSearchViewModel::message() const {
  // Before a container is there the language is not known, and Romanian stands in. In the Results
  // view this still returns the hint.
  const ui::AppStrings s(
      m_container ? m_container->read(frame::appPreferencesProvider).preferences.uiLanguage
                  : data::AppUiLanguage::romanian);
  return view() == View::Empty ? s.noResults() : s.searchHint();
}

QString GlobalSearchViewModel::title() const {
  return ui::AppStrings(
             m_container ? m_container->read(frame::appPreferencesProvider).preferences.uiLanguage
                         : data::AppUiLanguage::romanian)
      .globalSearch();
}

// Sections without results get no heading. Two channels and one movie give five rows: heading,
// channel 0, channel 1, heading, movie 0. The movie is row 4 of the list but has index 0, its
// place in r.movies.
std::vector<GlobalSearchRow> GlobalSearchViewModel::buildRows() const {
  using Kind = GlobalSearchRow::Kind;
  std::vector<GlobalSearchRow> out;
  if (!m_container) return out;
  const ui::AppStrings s(m_container->read(frame::appPreferencesProvider).preferences.uiLanguage);
  const auto& r = m_container->read(globalSearchProvider);
  const auto heading = [&](Kind kind, const QString& title) {
    out.push_back({.heading = true,
                   .title = title,
                   .subtitle = QString(),
                   .number = QString(),
                   .kind = kind,
                   .index = 0});
  };
  if (!r.live.empty()) {
    heading(Kind::live, s.liveResults());
    for (std::size_t i = 0; i < r.live.size(); ++i) {
      // A channel with num 0 in third place has i = 2 and shows 3.
      const auto& c = r.live[i];
      // A channel without a number shows its place in the results.
      const auto number = c.num >= 1 ? c.num : static_cast<std::int64_t>(i + 1);
      out.push_back({.heading = false,
                     .title = fromStd(c.name),
                     .subtitle = fromStd(c.categoryName.value_or(std::string())),
                     .number = QString::number(number),
                     .kind = Kind::live,
                     .index = i});
    }
  }
  if (!r.movies.empty()) {
    heading(Kind::movies, s.movieResults());
    for (std::size_t i = 0; i < r.movies.size(); ++i) {
      const auto& m = r.movies[i];
      out.push_back({.heading = false,
                     .title = fromStd(m.name),
                     .subtitle = fromStd(m.categoryName.value_or(std::string())),
                     .number = QString(),
                     .kind = Kind::movies,
                     .index = i});
    }
  }
  if (!r.series.empty()) {
    heading(Kind::series, s.seriesResults());
    for (std::size_t i = 0; i < r.series.size(); ++i) {
      // A series without a category name shows its genre instead, where the sections above leave
      // the subtitle blank.
      const auto& m = r.series[i];
      out.push_back({.heading = false,
                     .title = fromStd(m.name),
                     .subtitle = fromStd(m.categoryName.value_or(m.genre)),
                     .number = QString(),
                     .kind = Kind::series,
                     .index = i});
    }
  }
  return out;
}

// The row number counts headings too, so it is looked up in the shown rows first and only then
// turned into a place within a section. Headings and numbers outside the list do nothing.
void GlobalSearchViewModel::open(int row) {
  const auto& rows = m_rows.rows();
  if (!m_container || !m_router || row < 0 || static_cast<std::size_t>(row) >= rows.size()) return;
  const GlobalSearchRow& chosen = rows[static_cast<std::size_t>(row)];
  if (chosen.heading) return;
  const auto& r = m_container->read(globalSearchProvider);
  const std::size_t i = chosen.index;
  switch (chosen.kind) {
    case GlobalSearchRow::Kind::live:
      // The results are passed by value: the coroutine goes on after this call returns, and r
      // refers to state that a newer search replaces.
      if (i < r.live.size()) openLiveResult(this, m_container, m_router, r.live, i);  // not awaited
      break;
    case GlobalSearchRow::Kind::movies:
      // The index is checked against the current results before use. The record travels with the
      // path as the push's second argument.
      if (i < r.movies.size())
        m_router->push("/movies/" + std::to_string(r.movies[i].streamId), r.movies[i]);
      break;
    case GlobalSearchRow::Kind::series:
      if (i < r.series.size())
        m_router->push("/series/" + std::to_string(r.series[i].seriesId), r.series[i]);
      break;
  }
}

bool GlobalSearchViewModel::back() {
  // False tells the caller that nothing was popped.
  if (!m_router || !m_router->canPop()) return false;
  m_router->pop();
  return true;
}

}  // namespace tarvio::shell
