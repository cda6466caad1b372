/*
 * Turns the cached genre catalogue into the rows the classic home shows. Provider data enters
 * through setSource and language changes through the preferences listener; both end in refresh,
 * which rebuilds the rows with rowsOf and touches the QML models only when something differs.
 * m_rows stays in step with the shown model, so the row and index that QML passes to open point
 * straight into it.
 */
#include "home/home_genre_browse_section_view_model.h"

#include "data/parental/home_activity_adult_filter.h"
#include "frame/home/home_trending_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "home/home_focus_lane.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "ui/strings/app_strings.h"

namespace tarvio::home {
namespace {

// The row's entries that are not adult; the movie wins when an entry holds both.
std::vector<HomeGenreBrowseSectionViewModel::Entry> entriesOf(const data::HomeGenreBrowseRow& row) {
  std::vector<HomeGenreBrowseSectionViewModel::Entry> out;
  for (const auto& item : row.items) {
    if (item.movie) {
      // An adult movie drops the whole item, even when the item also holds a series. Items with
      // neither are skipped as well.
      if (data::HomeActivityAdultFilter::isAdultVod(*item.movie)) continue;
      out.push_back({true, item.movie->streamId, QString::fromStdString(item.movie->name),
                     QString::fromStdString(item.movie->streamIcon)});
    } else if (item.series) {
      if (data::HomeActivityAdultFilter::isAdultSeries(*item.series)) continue;
      out.push_back({false, item.series->seriesId, QString::fromStdString(item.series->name),
                     QString::fromStdString(item.series->cover)});
    }
  }
  return out;
}

}  // namespace

HomeGenreBrowseSectionViewModel::HomeGenreBrowseSectionViewModel(QObject* parent)
    : ScopedViewModel(parent) {}

HomeGenreBrowseSectionViewModel::HomeGenreBrowseSectionViewModel(
    support::state::ProviderContainer& container, QObject* parent)
    : ScopedViewModel(container, parent) {
  attach(&container);
}

void HomeGenreBrowseSectionViewModel::servicesArrived(
    support::state::ProviderContainer& container) {
  attach(&container);
  // Emitted here too because refresh stays silent when the rows come out unchanged, for example
  // empty before and after.
  emit changed();
}

void HomeGenreBrowseSectionViewModel::attach(support::state::ProviderContainer* container) {
  m_container = container;
  if (!m_container) return;
  m_data = m_container->listen(frame::homeGenreBrowseProvider,
                               [this](const auto&, const auto& next) { setSource(next.value()); });
  m_preferences = m_container->listen(frame::appPreferencesProvider,
                                      [this](const auto&, const auto&) { refresh(); });
  // Loads the value the provider holds now, so the first rows do not depend on a later change
  // reaching the listener.
  setSource(m_container->read(frame::homeGenreBrowseProvider).value());
}

void HomeGenreBrowseSectionViewModel::setSource(std::optional<data::HomeGenreBrowseData> source) {
  m_source = std::move(source);
  refresh();
}

void HomeGenreBrowseSectionViewModel::refresh() {
  // Without a container, as when setSource is called on a detached object, the heading falls back
  // to Romanian.
  const ui::AppStrings strings(
      m_container ? m_container->read(frame::appPreferencesProvider).preferences.uiLanguage
                  : data::AppUiLanguage::romanian);
  auto rows = rowsOf(m_source, strings.recommendedForYou());
  // Equal rows end here, so a preference change that does not alter a title or an entry leaves the
  // QML models and their delegates alone.
  if (rows == m_rows) return;
  m_rows = std::move(rows);
  std::vector<HomeGenreRow> shown;
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    // The entry lists are pooled by position in m_rows, not by lane, so row i is handed the list
    // of position i.
    shown.push_back({m_rows[i].title, m_rows[i].lane, m_rowEntries.set(i, m_rows[i].entries)});
  }
  // A row's lane registers once: a lane that comes, goes or moves makes the rows anew.
  m_shownRows.setRows(std::move(shown), &HomeGenreRow::lane);
  emit changed();
}

std::vector<HomeGenreBrowseSectionViewModel::Row> HomeGenreBrowseSectionViewModel::rowsOf(
    const std::optional<data::HomeGenreBrowseData>& data, const QString& recommendedTitle) {
  std::vector<Row> rows;
  if (!data) return rows;
  if (data->recommendations) {
    auto entries = entriesOf(*data->recommendations);
    if (!entries.empty()) {
      rows.push_back({recommendedTitle, static_cast<int>(HomeFocusLane::genreRecommendations),
                      std::move(entries)});
    }
  }
  int index = 0;
  for (const auto& row : data->rows) {
    auto entries = entriesOf(row);
    // Counted before the empty check, so a genre keeps its lane when a row above it is emptied.
    // With row 1 empty, rows 0 and 2 get genreBrowse0 and genreBrowse2 and no row has
    // genreBrowse1. Row 39 gets the last lane; row 40 and later become plain rows.
    const int position = index++;
    if (entries.empty()) continue;
    const int lane =
        position < kLaneRows ? static_cast<int>(HomeFocusLane::genreBrowse0) + position : kPlainRow;
    rows.push_back({QString::fromStdString(row.label), lane, std::move(entries)});
  }
  return rows;
}

std::string HomeGenreBrowseSectionViewModel::routeOf(const Entry& entry) {
  return (entry.isMovie ? "/movies/" : "/series/") + std::to_string(entry.id);
}

void HomeGenreBrowseSectionViewModel::open(int row, int index) {
  if (!m_container || !m_source || row < 0 || row >= static_cast<int>(m_rows.size())) return;
  const auto& entries = m_rows[static_cast<std::size_t>(row)].entries;
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
  const Entry& entry = entries[static_cast<std::size_t>(index)];
  // The record itself rides along as the route's extra value.
  std::any extra;
  // The shown rows leave out emptied rows and adult titles, so their indexes do not fit m_source;
  // the record is looked up by id instead. The search runs through the recommendations and all
  // rows without stopping, so the last match is the one passed on.
  const auto find = [&](const data::HomeGenreBrowseRow& source) {
    for (const auto& item : source.items) {
      if (entry.isMovie && item.movie && item.movie->streamId == entry.id) extra = *item.movie;
      // An item that holds both is listed as its movie, so its series must not answer for a series
      // entry here.
      if (!entry.isMovie && !item.movie && item.series && item.series->seriesId == entry.id) {
        extra = *item.series;
      }
    }
  };
  if (m_source->recommendations) find(*m_source->recommendations);
  for (const auto& source : m_source->rows) find(source);
  m_container->read(frame::appRouterProvider)->push(routeOf(entry), std::move(extra));
}

}  // namespace tarvio::home
