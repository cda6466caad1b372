/*
 * Fills the home's cover lists and counts from the state providers. attach() listens to the
 * sources; a change is written into a copy of m_sources and handed to setSources(), which refills
 * the lists with their favourite marks and builds the content that pushContent() gives to the view
 * model. The lists are refilled together whichever source changed, so the sources may answer in
 * any order. QML reaches a lane's list by its number through covers().
 */
#include "home/cosmic_home_sources.h"

#include <algorithm>
#include <string>
#include <utility>

#include <QCoro/QCoroTask>

#include <QQmlEngine>
#include <QTimer>

#include "data/parental/home_activity_adult_filter.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/guide/epg_providers.h"
#include "frame/home/cosmic_home_live_providers.h"
#include "frame/home/home_last_activity_providers.h"
#include "frame/home/home_trending_providers.h"
#include "frame/home/top_content_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "home/cosmic_cover_favorite.h"
#include "home/cosmic_home_view_model.h"
#include "support/state/provider_container.h"
#include "ui/strings/app_strings.h"

namespace tarvio::home {
namespace {

using Lane = HomeFocusLane;
using support::state::ProviderContainer;

// Copies at most count entries; a shorter list is copied whole, so a count of 20 on 5 entries
// gives 5 and never runs past the end.
template <class T>
std::vector<T> firstOf(const std::vector<T>& list, std::size_t count) {
  return {list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(count, list.size()))};
}

std::vector<CosmicCoverItem> movieCovers(const std::vector<data::VodStream>& movies) {
  std::vector<CosmicCoverItem> covers;
  covers.reserve(movies.size());
  for (const auto& movie : movies) covers.emplace_back(CosmicMovieCover{movie});
  return covers;
}

std::vector<CosmicCoverItem> seriesCovers(const std::vector<data::SeriesListItem>& series) {
  std::vector<CosmicCoverItem> covers;
  covers.reserve(series.size());
  for (const auto& item : series) covers.emplace_back(CosmicSeriesCover{item});
  return covers;
}

// The live strip's ranks count from 1; only the three badges the card has are kept.
std::vector<CosmicCoverItem> liveCovers(const std::vector<data::LiveStream>& channels,
                                        const std::map<std::int64_t, int>& ranks) {
  std::vector<CosmicCoverItem> covers;
  covers.reserve(channels.size());
  for (const auto& channel : channels) {
    std::optional<int> rank;
    // A channel ranked 3 keeps its badge; one ranked 4, or missing from the map, still gets a
    // cover but no rank.
    if (const auto found = ranks.find(channel.streamId);
        found != ranks.end() && found->second >= 1 && found->second <= 3) {
      rank = found->second;
    }
    covers.emplace_back(CosmicLiveCover{channel, rank});
  }
  return covers;
}

// A genre row's covers: the movie when an entry holds one, else its series; adult titles left out
// as on every other home lane.
std::vector<CosmicCoverItem> genreCovers(const data::HomeGenreBrowseRow& row) {
  std::vector<CosmicCoverItem> covers;
  for (const auto& item : row.items) {
    if (item.movie) {
      // An entry with an adult movie is dropped altogether; its series, if it has one, isn't tried
      // in its place.
      if (!data::HomeActivityAdultFilter::isAdultVod(*item.movie)) {
        covers.emplace_back(CosmicMovieCover{*item.movie});
      }
    } else if (item.series && !data::HomeActivityAdultFilter::isAdultSeries(*item.series)) {
      covers.emplace_back(CosmicSeriesCover{*item.series});
    }
  }
  return covers;
}

// Gives one flag per cover in the same order, which is how the model matches them. Movie and
// series ids are looked up in separate sets, so movie 7 and series 7 don't share a mark; live
// covers stay unmarked.
std::vector<bool> favoritesOf(const std::vector<CosmicCoverItem>& covers,
                              const std::set<std::int64_t>& movies,
                              const std::set<std::int64_t>& series) {
  std::vector<bool> out;
  out.reserve(covers.size());
  for (const auto& cover : covers) {
    if (const auto* movie = std::get_if<CosmicMovieCover>(&cover)) {
      out.push_back(movies.contains(movie->movie.streamId));
    } else if (const auto* item = std::get_if<CosmicSeriesCover>(&cover)) {
      out.push_back(series.contains(item->series.seriesId));
    } else {
      out.push_back(false);
    }
  }
  return out;
}

// The fallback's type comes from V alone, which is what lets callers pass a plain {} for an empty
// list or set. A loading or failed value gives the fallback.
template <class V>
auto dataOr(const V& value, std::decay_t<decltype(*value.value())> fallback) {
  return value.isData() ? *value.value() : std::move(fallback);
}

}  // namespace

CosmicHomeSources::CosmicHomeSources(QObject* parent) : ScopedViewModel(parent) { setUp(); }

// setUp() must come first: attach() applies the sources at once, and setSources() then
// dereferences the genre models that setUp() creates.
CosmicHomeSources::CosmicHomeSources(ProviderContainer& container, QObject* parent)
    : ScopedViewModel(container, parent) {
  setUp();
  attach(&container);
}

void CosmicHomeSources::servicesArrived(support::state::ProviderContainer& container) {
  attach(&container);
}

CosmicHomeSources::~CosmicHomeSources() = default;

void CosmicHomeSources::setUp() {
  for (CosmicCoverListModel* model : {&m_live, &m_recentMovies, &m_recentSeries, &m_topMovies,
                                      &m_topSeries, &m_recommendations}) {
    // These models have no parent, and the QML engine may take ownership of such an object when a
    // method hands it over. The mark keeps its garbage collector from deleting models that belong
    // to this class.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
  }
  for (auto& genre : m_genres) {
    genre = std::make_unique<CosmicCoverListModel>();
    QQmlEngine::setObjectOwnership(genre.get(), QQmlEngine::CppOwnership);
  }
  m_seriesActivity.setPart(CosmicLastActivityPart::series);
  m_movieActivity.setPart(CosmicLastActivityPart::movie);
}

void CosmicHomeSources::attach(ProviderContainer* container) {
  m_container = container;
  if (!m_container) return;
  auto& c = *m_container;
  m_seriesActivity.attach(c, CosmicLastActivityPart::series);
  m_movieActivity.attach(c, CosmicLastActivityPart::movie);

  // Every source lands in its own field; a loading or failed one counts as empty.
  const auto watch = [this, &c](const auto& provider, auto land) {
    // Works on a copy because setSources() still has to compare the new channels with the old ones
    // in m_sources.
    const auto apply = [this, land](const auto& value) {
      auto next = m_sources;
      land(next, value);
      setSources(std::move(next));
    };
    m_subscriptions.push_back(
        c.listen(provider, [apply](const auto&, const auto& value) { apply(value); }));
    // The listener is for later changes, so the value present now is applied by hand. Attaching
    // therefore runs setSources() once for each of the eight watched sources.
    apply(c.read(provider));
  };
  watch(frame::cosmicHomeLiveStripProvider, [](Sources& s, const auto& strip) {
    s.liveChannels = strip.channels;
    s.liveRanks = strip.trendingRanks;
  });
  watch(frame::homeLastActivityCosmicProvider, [](Sources& s, const auto& value) {
    s.lastActivity = value.isData() ? value.value() : std::nullopt;
    s.lastActivityLoading = value.isLoading();
    s.lastActivityFailed = value.hasError();
  });
  watch(frame::homeGenreBrowseProvider, [](Sources& s, const auto& value) {
    s.genres = value.isData() ? value.value() : std::nullopt;
  });
  watch(frame::recentlyAddedMoviesProvider,
        [](Sources& s, const auto& value) { s.recentMovies = dataOr(value, {}); });
  watch(frame::recentlyAddedSeriesProvider,
        [](Sources& s, const auto& value) { s.recentSeries = dataOr(value, {}); });
  watch(frame::topContentHomeProvider,
        [](Sources& s, const frame::TopContentHome& top) { s.top = top; });
  watch(frame::vodFavoriteIdsProvider,
        [](Sources& s, const auto& value) { s.favoriteMovies = dataOr(value, {}); });
  watch(frame::seriesFavoriteIdsProvider,
        [](Sources& s, const auto& value) { s.favoriteSeries = dataOr(value, {}); });
  // Preferences fill no list, so a change of them just hands the language and the existing content
  // to the view model again.
  m_subscriptions.push_back(
      c.listen(frame::appPreferencesProvider, [this](const auto&, const auto&) { pushContent(); }));
}

void CosmicHomeSources::setSources(Sources sources) {
  // Must be worked out before m_sources is replaced below. An empty list doesn't count as new
  // channels, so a strip that is still empty asks for no guide.
  const bool newChannels =
      !sources.liveChannels.empty() && sources.liveChannels != m_sources.liveChannels;
  m_sources = std::move(sources);
  if (newChannels && m_container) {
    // The guide of the live lane, once per change of its channels and not inside the change.
    QTimer::singleShot(0, this, [this, channels = m_sources.liveChannels] {
      // Runs from the event loop with its own copy of the channels, so a later change can't alter
      // the list it applies. With this object as the timer's context it isn't called once the
      // object is gone.
      m_container->notifier(frame::channelEpgProvider).applyStreams(channels);
    });
  }
  const Sources& s = m_sources;
  const auto& favMovies = s.favoriteMovies;
  const auto& favSeries = s.favoriteSeries;
  const auto fill = [&](CosmicCoverListModel& model, std::vector<CosmicCoverItem> covers) {
    // The flags are worked out before the covers are moved away, and are set after the items they
    // belong to.
    const auto favorites = favoritesOf(covers, favMovies, favSeries);
    model.setItems(std::move(covers));
    model.setFavorites(favorites);
    return model.count();
  };

  CosmicHomeContent content;
  content.liveChannelCount = fill(m_live, liveCovers(s.liveChannels, s.liveRanks));
  content.hasSeriesHero = s.lastActivity && s.lastActivity->seriesHero.has_value();
  content.hasMovieHero = s.lastActivity && s.lastActivity->movieHero.has_value();
  content.lastActivityLoading = s.lastActivityLoading;
  content.lastActivityFailed = s.lastActivityFailed;
  content.recentlyAddedMovieCount =
      fill(m_recentMovies, movieCovers(firstOf(s.recentMovies, kRecentlyAddedShown)));
  content.recentlyAddedSeriesCount =
      fill(m_recentSeries, seriesCovers(firstOf(s.recentSeries, kRecentlyAddedShown)));
  content.topContentKnown = s.top.has_value();
  content.topMovieCount =
      fill(m_topMovies, s.top ? movieCovers(s.top->movies) : std::vector<CosmicCoverItem>{});
  content.topSeriesCount =
      fill(m_topSeries, s.top ? seriesCovers(s.top->series) : std::vector<CosmicCoverItem>{});
  const auto* genres = s.genres ? &*s.genres : nullptr;
  const bool hasRecommendations = genres && genres->recommendations;
  const int recommended =
      fill(m_recommendations, hasRecommendations ? genreCovers(*genres->recommendations)
                                                 : std::vector<CosmicCoverItem>{});
  // -1 means the data has no recommendations row; 0 means the row is there but none of its entries
  // gave a cover.
  content.recommendationCount = hasRecommendations ? recommended : -1;
  // Goes over every genre lane and not just the rows at hand, so a lane whose row has gone is
  // emptied. With 3 rows, lanes 0 to 2 are filled and the rest cleared; with 42 rows, the last two
  // are added below with a count of 0.
  for (int row = 0; row < kGenreLanes; ++row) {
    const auto at = static_cast<std::size_t>(row);
    const bool exists = genres && at < genres->rows.size();
    const int count = fill(*m_genres[at],
                           exists ? genreCovers(genres->rows[at]) : std::vector<CosmicCoverItem>{});
    if (exists) {
      content.genreRows.push_back({QString::fromStdString(genres->rows[at].label), count});
    }
  }
  // Rows past the 40th get no lane, but they still count as rows of the data.
  if (genres) {
    for (std::size_t at = kGenreLanes; at < genres->rows.size(); ++at) {
      content.genreRows.push_back({QString::fromStdString(genres->rows[at].label), 0});
    }
  }
  // Compared before the move replaces the old content. A change of favourites alone alters the
  // marks in the lists but not the counts, so contentChanged stays silent.
  const bool changed = content != m_content;
  m_content = std::move(content);
  pushContent();
  if (changed) emit contentChanged();
}

void CosmicHomeSources::pushContent() {
  if (!m_viewModel) return;
  if (m_container) {
    // The language goes first, so setContent() already runs with the current one.
    m_viewModel->setLanguage(
        m_container->read(frame::appPreferencesProvider).preferences.uiLanguage);
  }
  m_viewModel->setContent(m_content);
}

// The old view model's connections are cut first, so it can no longer ask for a refresh or move
// the countdown. Null only detaches.
void CosmicHomeSources::setViewModel(CosmicHomeViewModel* viewModel) {
  if (m_viewModel == viewModel) return;
  if (m_refreshWanted) disconnect(m_refreshWanted);
  if (m_countdownShown) disconnect(m_countdownShown);
  m_viewModel = viewModel;
  if (viewModel) {
    m_refreshWanted = connect(viewModel, &CosmicHomeViewModel::topContentRefreshWanted, this,
                              &CosmicHomeSources::refreshTopContent);
    // The series card shows the seconds left before the lane hides; the movie card never.
    m_countdownShown = connect(viewModel, &CosmicHomeViewModel::changed, this, [this] {
      // No countdown is passed on as 0.
      m_seriesActivity.card()->setIdleDockSec(m_viewModel ? m_viewModel->idleDockSec().value_or(0)
                                                          : 0);
    });
    if (m_container) viewModel->bindSettings(*m_container);
    pushContent();
  }
  emit viewModelChanged();
}

void CosmicHomeSources::refreshTopContent() {
  if (!m_container) return;
  // The notifier keeps its own turn: nothing here waits for it.
  m_container->notifier(frame::topContentHomeProvider).refreshFromNetwork();
}

// Gives null for a lane without a cover list. Genre lanes are found by their distance from
// genreBrowse0, so the lane three after it uses m_genres[3]; this needs their enum values to be
// consecutive. The cast lets a const method hand out models that callers may use freely.
CosmicCoverListModel* CosmicHomeSources::coversOf(Lane lane) const {
  auto* self = const_cast<CosmicHomeSources*>(this);
  switch (lane) {
    case Lane::topChannels:
      return &self->m_live;
    case Lane::recentlyAddedMovies:
      return &self->m_recentMovies;
    case Lane::recentlyAddedSeries:
      return &self->m_recentSeries;
    case Lane::topMovies:
      return &self->m_topMovies;
    case Lane::topSeries:
      return &self->m_topSeries;
    case Lane::genreRecommendations:
      return &self->m_recommendations;
    default:
      break;
  }
  if (!isGenreBrowseLane(lane)) return nullptr;
  const auto row =
      static_cast<std::size_t>(static_cast<int>(lane) - static_cast<int>(Lane::genreBrowse0));
  return row < m_genres.size() ? m_genres[row].get() : nullptr;
}

// A number that is no lane gives null, just like a lane without covers, so callers have one case
// to handle.
CosmicCoverListModel* CosmicHomeSources::covers(int lane) const {
  const auto value = homeFocusLaneFromInt(lane);
  return value ? coversOf(*value) : nullptr;
}

void CosmicHomeSources::toggleFavorite(CosmicCoverListModel* lane, int index) {
  if (!m_container || !lane || index < 0 || index >= lane->count()) return;
  // Taken as a copy, since a change of favourites refills the lists and would leave a reference
  // into them dangling.
  CosmicCoverItem item = lane->items()[static_cast<std::size_t>(index)];
  ui::AppStrings strings = m_container->read(frame::appStringsProvider);
  // The callback may be asked after this object is gone; the QPointer lets it answer false then,
  // where a bare pointer would dangle.
  QPointer<CosmicHomeSources> self(this);
  std::function<bool()> stillShown = [self] { return !self.isNull(); };
  toggleCosmicCoverFavorite(*m_container, std::move(item), std::move(strings),
                            std::move(stillShown));
}

}  // namespace tarvio::home
