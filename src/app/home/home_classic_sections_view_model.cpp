/*
 * Builds the lanes of the classic home from many separate sources. attach() listens to the
 * providers and puts each value into one field of a copy of the sources; setSources() stores the
 * copy and rebuild() turns it into filtered lanes, titled sections and two row models, split where
 * the last-channel card goes. Favourites and zap history come from the session's repositories
 * through coroutines, where a counter per list drops outdated answers. open() takes a lane and an
 * index back to the stored lanes, so these must match the tiles on screen.
 */
#include "home/home_classic_sections_view_model.h"

#include <algorithm>
#include <any>
#include <string>
#include <utility>

#include <QCoro/QCoroTask>

#include <QPointer>

#include "catalogue/live_repository.h"
#include "catalogue/series_repository.h"
#include "catalogue/vod_repository.h"
#include "data/parental/home_activity_adult_filter.h"
#include "data/parental/home_live_channels_filter.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/home/home_last_activity_providers.h"
#include "frame/home/top_content_providers.h"
#include "frame/parental/request_adult_access.h"
#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "home/home_focus_lane.h"
#include "home/home_hero_actions.h"
#include "playback/global_playback_gate.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "ui/strings/app_strings.h"

namespace tarvio::home {
namespace {

using Model = HomeClassicSectionsViewModel;
using support::state::ProviderContainer;

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

template <class T>
std::vector<T> capped(std::vector<T> list, std::size_t cap) {
  if (list.size() > cap) list.resize(cap);
  return list;
}

template <class T, class Adult>
std::vector<T> withoutAdult(std::vector<T> list, Adult adult) {
  std::erase_if(list, adult);
  return list;
}

// A continue lane drops its first entry when the hero above offers that same title, unless the
// entry is the lane's only one.
template <class T>
std::vector<T> withoutHeroEntry(std::vector<T> list, bool heroIsFirst) {
  if (heroIsFirst && list.size() > 1) list.erase(list.begin());
  return list;
}

Model::Item movieItem(const data::VodStream& m) {
  return {m.streamId, fromStd(m.name), fromStd(m.streamIcon)};
}
Model::Item seriesItem(const data::SeriesListItem& s) {
  return {s.seriesId, fromStd(s.name), fromStd(s.cover)};
}
Model::Item episodeItem(const data::EpisodeContinueEntry& e) {
  // The id is the series', not the episode's; open() finds the episode by its index in the lane.
  return {e.seriesId, fromStd(e.seriesDisplayName()), fromStd(e.posterUrl), e.progressPct, true};
}
Model::Item channelItem(const data::LiveStream& c) {
  return {c.streamId, fromStd(c.name), fromStd(c.streamIcon)};
}

template <class T, class F>
void addSection(std::vector<Model::Section>& out, HomeFocusLane lane, QString title,
                Model::ItemKind kind, const std::vector<T>& list, F item) {
  // An empty lane gets no section, so a section's position shifts as lanes fill; identify a lane
  // by its value, not its position.
  if (list.empty()) return;
  Model::Section section{static_cast<int>(lane), std::move(title), kind, {}};
  section.items.reserve(list.size());
  for (const auto& entry : list) section.items.push_back(item(entry));
  out.push_back(std::move(section));
}

// Reads one repository list; only the newest read of its kind may land, and none once the model
// has gone. A failed read counts as no answer.
template <class T, class Read, class Apply>
QCoro::Task<void> readLatest(QPointer<Model> model, std::shared_ptr<std::uint64_t> generation,
                             Read read, Apply apply) {
  // Each read takes the next number. If reads 1 and 2 overlap and 1 answers last, the counter
  // stands at 2 and answer 1 is dropped.
  const std::uint64_t mine = ++*generation;
  std::optional<std::vector<T>> answer;
  try {
    auto reading = read();
    answer = co_await std::move(reading);
  } catch (...) {
    answer.reset();
  }
  // The counter is shared, so it can be read even when the model that started the read no longer
  // exists.
  if (!model || *generation != mine) co_return;
  apply(*model, std::move(answer));
}

// Without a session the list is none; otherwise the repository's answer lands in `field`.
template <class Repository, class T>
void readList(Model& model, const std::shared_ptr<Repository>& repository,
              QCoro::Task<std::vector<T>> (Repository::*query)(),
              std::optional<std::vector<T>> Model::Sources::*field,
              const std::shared_ptr<std::uint64_t>& generation) {
  const auto apply = [field](Model& m, std::optional<std::vector<T>> answer) {
    // Copies the sources as they are when the answer lands, not when the read began, so fields
    // that changed during the wait are kept.
    auto next = m.sources();
    next.*field = std::move(answer);
    m.setSources(std::move(next));
  };
  if (!repository) {
    ++*generation;  // an answer of the old session still on its way is dropped
    apply(model, std::nullopt);
    return;
  }
  // The closure holds the repository and the coroutine holds the closure, so the repository stays
  // alive through the read even if the session changes meanwhile.
  const auto read = [repository, query] { return (repository.get()->*query)(); };
  readLatest<T>(QPointer<Model>(&model), generation, read, apply);
}

// The parental gate, every other player stopped, the live hand-over on the lane's own list, then
// the player; each step goes on only while the home is still there.
QCoro::Task<void> playChannels(QPointer<Model> model, ProviderContainer* c,
                               std::vector<data::LiveStream> channels, int index,
                               HomeHeroAdultAccess access) {
  auto asking =
      frame::requestAdultAccess(*c, access.key, access.isAdult, access.categoryName, model.data());
  const bool allowed = co_await std::move(asking);
  if (!allowed || !model) co_return;
  auto stopping =
      playback::GlobalPlaybackGate::instance().stopAll(playback::ActivePlayerKind::live);
  co_await std::move(stopping);
  if (!model) co_return;
  // Must come before the push: the player's route carries no channel list or index of its own.
  frame::setPlaybackSession(*c, std::move(channels), index);
  c->read(frame::appRouterProvider)->push("/player");
}

// The return type strips const and reference from the value, so the optional owns a copy that does
// not depend on the provider's state.
template <class V>
auto dataOf(const V& value) -> std::optional<std::decay_t<decltype(*value.value())>> {
  if (!value.isData()) return std::nullopt;
  return value.value();
}

}  // namespace

HomeClassicSectionsViewModel::HomeClassicSectionsViewModel(QObject* parent)
    : ScopedViewModel(parent) {}

HomeClassicSectionsViewModel::HomeClassicSectionsViewModel(ProviderContainer& container,
                                                           QObject* parent)
    : ScopedViewModel(container, parent) {
  // The other constructor has no container yet and leaves this step to servicesArrived().
  attach(&container);
}

void HomeClassicSectionsViewModel::servicesArrived(support::state::ProviderContainer& container) {
  attach(&container);
  // rebuild() stays silent when the sections come out the same, so this makes bindings read again
  // in either case.
  emit changed();
}

HomeClassicSectionsViewModel::~HomeClassicSectionsViewModel() = default;

// Depends on its argument alone. A source that is not there leaves its lane empty, and so without
// a section.
HomeClassicSectionsViewModel::Lanes HomeClassicSectionsViewModel::lanesOf(const Sources& s) {
  Lanes lanes;
  if (s.top) {
    lanes.topMovies = s.top->movies;
    lanes.topSeries = s.top->series;
    // Adult channels go before the cap. With a cap of 3 and four channels, the second of them
    // adult, this order keeps 3; capping first would keep 2.
    lanes.topChannels =
        capped(data::HomeLiveChannelsFilter::stripAdult(s.top->channels), kChannelCap);
  }
  if (s.recentMovies) lanes.recentMovies = *s.recentMovies;
  if (s.recentSeries) lanes.recentSeries = *s.recentSeries;
  const auto* last = s.lastActivity ? &*s.lastActivity : nullptr;
  if (s.continueMovies) {
    // The kinds and the empty check come before the ids are compared, since front() needs an
    // entry. Only the first entry is compared, so the hero's movie further down the lane stays
    // there.
    const bool heroIsFirst = last && last->kind == frame::HomeLastActivityKind::continueMovie &&
                             last->hero.kind == frame::HomeHeroKind::movie && last->hero.movie &&
                             !s.continueMovies->empty() &&
                             last->hero.movie->streamId == s.continueMovies->front().streamId;
    lanes.continueMovies = withoutHeroEntry(*s.continueMovies, heroIsFirst);
  }
  if (s.continueEpisodes) {
    // Compared by contentId and not by seriesId, so a first entry of the same series with another
    // contentId stays in the lane.
    const bool heroIsFirst = last && last->kind == frame::HomeLastActivityKind::continueSeries &&
                             last->hero.kind == frame::HomeHeroKind::series && last->hero.episode &&
                             !s.continueEpisodes->empty() &&
                             last->hero.episode->contentId == s.continueEpisodes->front().contentId;
    lanes.continueEpisodes = withoutHeroEntry(*s.continueEpisodes, heroIsFirst);
  }
  if (s.recentChannels) lanes.recentChannels = capped(*s.recentChannels, kChannelCap);
  if (s.favoriteChannels) lanes.favoriteChannels = *s.favoriteChannels;
  if (s.favoriteMovies) {
    // The sources keep the unfiltered list, so an index from the screen fits only the lane, never
    // the source.
    lanes.favoriteMovies =
        withoutAdult(*s.favoriteMovies, &data::HomeActivityAdultFilter::isAdultVod);
  }
  if (s.favoriteSeries) {
    lanes.favoriteSeries =
        withoutAdult(*s.favoriteSeries, &data::HomeActivityAdultFilter::isAdultSeries);
  }
  if (s.zapHistory) {
    if (auto pick = data::HomeLiveChannelsFilter::firstSafeFromZapHistoryEntry(*s.zapHistory)) {
      // The whole history is kept, not just the picked channel, because openLastChannel() hands it
      // to the player together with the pick's index.
      lanes.lastChannel = LastChannel{*s.zapHistory, pick->first, pick->second};
    }
  }
  return lanes;
}

std::vector<HomeClassicSectionsViewModel::Section> HomeClassicSectionsViewModel::sectionsOf(
    const Lanes& l, const ui::AppStrings& t) {
  using L = HomeFocusLane;
  using K = ItemKind;
  // The order of the calls is the order on screen. lastChannelSlot() relies on it: the channel and
  // favourite lanes must come after all the others, or lanes would land on the wrong side of the
  // card.
  std::vector<Section> out;
  addSection(out, L::topMovies, t.topMovies(), K::movie, l.topMovies, movieItem);
  addSection(out, L::topSeries, t.topSeries(), K::series, l.topSeries, seriesItem);
  addSection(out, L::recentlyAddedMovies, t.recentlyAddedMovies(), K::movie, l.recentMovies,
             movieItem);
  addSection(out, L::recentlyAddedSeries, t.recentlyAddedSeries(), K::series, l.recentSeries,
             seriesItem);
  addSection(out, L::continueMovies, t.continueWatching(), K::movie, l.continueMovies, movieItem);
  addSection(out, L::continueEpisodes, t.continueWatchingSeries(), K::episode, l.continueEpisodes,
             episodeItem);
  // The last-channel card sits here, between the continue lanes and the channel lanes.
  addSection(out, L::topChannels, t.topChannels(), K::channel, l.topChannels, channelItem);
  addSection(out, L::recentChannels, t.recentChannels(), K::channel, l.recentChannels, channelItem);
  // Fixed English titles, the same in every language.
  addSection(out, L::favoriteChannels, QStringLiteral("Favorite Channels"), K::channel,
             l.favoriteChannels, channelItem);
  addSection(out, L::favoriteMovies, QStringLiteral("Favorite Movies"), K::movie, l.favoriteMovies,
             movieItem);
  addSection(out, L::favoriteSeries, QStringLiteral("Favorite Series"), K::series, l.favoriteSeries,
             seriesItem);
  return out;
}

// Joins the prefix and the stream id into the access key: "home_live:" and 42 give "home_live:42".
// The prefix keeps the keys of a lane and of the last-channel card apart for the same channel.
HomeHeroAdultAccess HomeClassicSectionsViewModel::channelAccess(const char* prefix,
                                                                const data::LiveStream& channel) {
  return {prefix + std::to_string(channel.streamId), channel.isAdult, channel.categoryName};
}

HomeHeroGateLabels HomeClassicSectionsViewModel::continueLabels() {
  return {"home_vod:", "home_series_ep:"};
}

// Replaces the whole set, so a caller that changes one field must start from a copy of the current
// sources or the other lanes are lost.
void HomeClassicSectionsViewModel::setSources(Sources sources) {
  m_sources = std::move(sources);
  rebuild();
}

void HomeClassicSectionsViewModel::rebuild() {
  // Without a container there are no preferences to read, so the titles fall back to one fixed
  // language; setSources() works in that state too.
  const ui::AppStrings strings(
      m_container ? m_container->read(frame::appPreferencesProvider).preferences.uiLanguage
                  : data::AppUiLanguage::romanian);
  auto lanes = lanesOf(m_sources);
  auto sections = sectionsOf(lanes, strings);
  // Compared before the moves below overwrite the old values. The new lanes are stored even when
  // this is true: a section holds only what a tile shows, while open() passes on the full record,
  // which may have changed.
  const bool same = sections == m_sections && lanes.lastChannel == m_lanes.lastChannel;
  m_lanes = std::move(lanes);
  m_sections = std::move(sections);
  if (same) return;
  // The row models are set before the signal, so a handler of changed() finds them in step with
  // lastChannelSlot().
  showSections();
  emit changed();
}

// Meant to run once for a model: each call adds subscriptions and drops none of the earlier ones.
void HomeClassicSectionsViewModel::attach(ProviderContainer* container) {
  m_container = container;
  if (!m_container) return;
  auto& c = *m_container;
  // Each source lands in its own field of the sources; a loading or failed one is none.
  const auto track = [this, &c](const auto& provider, auto field) {
    // The stored callbacks keep a copy of this lambda, with `this` and the field pointer; the
    // reference to the container is used only while attach() runs.
    const auto land = [this, field](const auto& value) {
      auto next = m_sources;
      next.*field = dataOf(value);
      setSources(std::move(next));
    };
    m_subscriptions.push_back(
        c.listen(provider, [land](const auto&, const auto& value) { land(value); }));
    // Lands the current value as well, so a lane whose provider is already loaded does not wait
    // for the next change.
    land(c.read(provider));
  };
  // The data of this provider is itself optional, so it cannot go through track(): data without an
  // activity and a state without data both end as none.
  const auto landLast = [this](const auto& value) {
    auto next = m_sources;
    next.lastActivity = value.isData() ? *value.value() : std::nullopt;
    setSources(std::move(next));
  };
  m_subscriptions.push_back(
      c.listen(frame::homeLastActivityProvider,
               [landLast](const auto&, const auto& value) { landLast(value); }));
  landLast(c.read(frame::homeLastActivityProvider));
  // The order of these calls does not affect the result, since each landing rebuilds all lanes
  // from the full sources. The continue lanes therefore also match the hero when the last activity
  // arrives later.
  track(frame::recentlyAddedMoviesProvider, &Sources::recentMovies);
  track(frame::recentlyAddedSeriesProvider, &Sources::recentSeries);
  track(frame::continueWatchingMoviesProvider, &Sources::continueMovies);
  track(frame::continueWatchingEpisodesProvider, &Sources::continueEpisodes);
  track(frame::homeRecentChannelsProvider, &Sources::recentChannels);

  // This provider holds a plain value with no loading or error state to unwrap, so the top content
  // is set from the first read on.
  const auto landTop = [this](const frame::TopContentHome& top) {
    auto next = m_sources;
    next.top = top;
    setSources(std::move(next));
  };
  m_subscriptions.push_back(c.listen(frame::topContentHomeProvider,
                                     [landTop](const auto&, const auto& top) { landTop(top); }));
  landTop(c.read(frame::topContentHomeProvider));

  // The favourites and the zap history follow the session and the id sets.
  const auto idsChanged = [](std::optional<std::set<std::int64_t>>& held, const auto& value) {
    // Loading and failed states keep the held set, and an equal set starts no read. A set that was
    // never held differs even from an empty one, so the first data counts as a change.
    if (!value.isData() || held == *value.value()) return false;
    held = *value.value();
    return true;
  };
  m_subscriptions.push_back(
      c.listen(frame::favoriteIdsProvider, [this, idsChanged](const auto&, const auto& value) {
        if (idsChanged(m_favoriteChannelIds, value)) readFavoriteChannels();
      }));
  m_subscriptions.push_back(
      c.listen(frame::vodFavoriteIdsProvider, [this, idsChanged](const auto&, const auto& value) {
        if (idsChanged(m_favoriteMovieIds, value)) readFavoriteMovies();
      }));
  m_subscriptions.push_back(c.listen(frame::seriesFavoriteIdsProvider,
                                     [this, idsChanged](const auto&, const auto& value) {
                                       if (idsChanged(m_favoriteSeriesIds, value))
                                         readFavoriteSeries();
                                     }));
  // These calls only fill the held sets and their results are ignored: the session steps at the
  // end of attach() start the first reads, and reading here as well would do the work twice.
  idsChanged(m_favoriteChannelIds, c.read(frame::favoriteIdsProvider));
  idsChanged(m_favoriteMovieIds, c.read(frame::vodFavoriteIdsProvider));
  idsChanged(m_favoriteSeriesIds, c.read(frame::seriesFavoriteIdsProvider));

  const auto liveSession = [this](std::shared_ptr<catalogue::LiveRepository> repository) {
    // Null equals null too, so starting without a session reads nothing and the lists stay unset.
    if (repository == m_live) return;
    // Replaced before the reads, which take the repository from the member. When the session ends
    // it becomes null, and the same two calls then clear both lists.
    m_live = std::move(repository);
    readFavoriteChannels();
    refreshZapHistory();
  };
  const auto vodSession = [this](std::shared_ptr<catalogue::VodRepository> repository) {
    if (repository == m_vod) return;
    m_vod = std::move(repository);
    readFavoriteMovies();
  };
  const auto seriesSession = [this](std::shared_ptr<catalogue::SeriesRepository> repository) {
    if (repository == m_series) return;
    m_series = std::move(repository);
    readFavoriteSeries();
  };
  m_subscriptions.push_back(c.listen(frame::liveRepositoryProvider,
                                     [liveSession](const auto&, auto next) { liveSession(next); }));
  m_subscriptions.push_back(c.listen(frame::vodRepositoryProvider,
                                     [vodSession](const auto&, auto next) { vodSession(next); }));
  m_subscriptions.push_back(
      c.listen(frame::seriesRepositoryProvider,
               [seriesSession](const auto&, auto next) { seriesSession(next); }));
  // The first favourites and zap history are read here, once the id sets are already held.
  liveSession(c.read(frame::liveRepositoryProvider));
  vodSession(c.read(frame::vodRepositoryProvider));
  seriesSession(c.read(frame::seriesRepositoryProvider));
}

void HomeClassicSectionsViewModel::readFavoriteChannels() {
  // The counter belongs to this list alone, so a read of another list never makes this answer
  // outdated.
  readList(*this, m_live, &catalogue::LiveRepository::getFavoriteChannels,
           &Sources::favoriteChannels, m_favoriteChannelsRead);
}

void HomeClassicSectionsViewModel::readFavoriteMovies() {
  readList(*this, m_vod, &catalogue::VodRepository::getFavoriteMovies, &Sources::favoriteMovies,
           m_favoriteMoviesRead);
}

void HomeClassicSectionsViewModel::readFavoriteSeries() {
  readList(*this, m_series, &catalogue::SeriesRepository::getFavoriteSeries,
           &Sources::favoriteSeries, m_favoriteSeriesRead);
}

// No id set tells when the history grows, so apart from a session change it is read only when this
// is called. It shares the repository with the favourite channels but not their counter, so the
// two reads can overlap.
void HomeClassicSectionsViewModel::refreshZapHistory() {
  readList(*this, m_live, &catalogue::LiveRepository::getZapHistoryForHome, &Sources::zapHistory,
           m_zapRead);
}

void HomeClassicSectionsViewModel::showSections() {
  std::vector<HomeClassicSectionRow> upper, lower;
  // With top movies, top series, top channels and favourite movies the slot is 2: the first two go
  // to the upper rows, the other two to the lower rows, and the card stands between them.
  const auto slot = static_cast<std::size_t>(lastChannelSlot());
  for (std::size_t i = 0; i < m_sections.size(); ++i) {
    const Section& section = m_sections[i];
    // Keyed by the lane's value and not by `i`, so a lane keeps its place among the item lists
    // when lanes before it come or go.
    auto* items = m_laneItems.set(static_cast<std::size_t>(section.lane), section.items);
    (i < slot ? upper : lower)
        .push_back({section.lane, section.title, section.kind == ItemKind::channel,
                    section.kind == ItemKind::movie, items});
  }
  // A lane's delegate registers its lane once: a lane that comes, goes or moves makes them anew.
  m_upper.setRows(std::move(upper), &HomeClassicSectionRow::lane);
  m_lower.setRows(std::move(lower), &HomeClassicSectionRow::lane);
}

int HomeClassicSectionsViewModel::lastChannelSlot() const {
  // Favourite movies and series have the same kinds as the lanes above the card, so only their
  // lane values tell them apart.
  const auto isChannelOrFavorite = [](const Section& s) {
    return s.kind == ItemKind::channel ||
           s.lane == static_cast<int>(HomeFocusLane::favoriteMovies) ||
           s.lane == static_cast<int>(HomeFocusLane::favoriteSeries);
  };
  // Without such a section this is end(), so the slot equals the number of sections and the card
  // follows them all.
  const auto first = std::find_if(m_sections.begin(), m_sections.end(), isChannelOrFavorite);
  return static_cast<int>(first - m_sections.begin());
}

QString HomeClassicSectionsViewModel::lastChannelName() const {
  return m_lanes.lastChannel ? fromStd(m_lanes.lastChannel->channel.name) : QString();
}

// An index past the end of the lane, or a lane without a case here, does nothing. This covers a
// press on a tile that a rebuild has just taken away.
void HomeClassicSectionsViewModel::open(int lane, int index) {
  if (!m_container || index < 0) return;
  const auto at = static_cast<std::size_t>(index);
  auto& c = *m_container;
  const auto push = [&c](std::string route, std::any extra) {
    c.read(frame::appRouterProvider)->push(route, std::move(extra));
  };
  const auto movie = [&](const std::vector<data::VodStream>& list) {
    // Stream id 42 opens "/movies/42", and the list's record goes along as the route's extra.
    if (at < list.size()) push("/movies/" + std::to_string(list[at].streamId), list[at]);
  };
  const auto series = [&](const std::vector<data::SeriesListItem>& list) {
    if (at < list.size()) push("/series/" + std::to_string(list[at].seriesId), list[at]);
  };
  const auto channels = [&](const std::vector<data::LiveStream>& list) {
    // The bound is checked here because openChannel() indexes the list without a check of its own.
    if (at < list.size()) openChannel(list, index, "home_live:");
  };
  // The check holds a QPointer and not `this`, so it can still be asked, and answers false, after
  // the model is destroyed.
  QPointer<Model> self(this);
  const HomeHeroActions::Alive alive = [self] { return !self.isNull(); };
  using L = HomeFocusLane;
  switch (static_cast<L>(lane)) {
    case L::topMovies:
      return movie(m_lanes.topMovies);
    case L::recentlyAddedMovies:
      return movie(m_lanes.recentMovies);
    case L::favoriteMovies:
      return movie(m_lanes.favoriteMovies);
    case L::topSeries:
      return series(m_lanes.topSeries);
    case L::recentlyAddedSeries:
      return series(m_lanes.recentSeries);
    case L::favoriteSeries:
      return series(m_lanes.favoriteSeries);
    case L::topChannels:
      return channels(m_lanes.topChannels);
    case L::recentChannels:
      return channels(m_lanes.recentChannels);
    case L::favoriteChannels:
      return channels(m_lanes.favoriteChannels);
    case L::continueMovies:
      if (at < m_lanes.continueMovies.size()) {
        frame::HomeHeroContinueModel hero;
        hero.movie = m_lanes.continueMovies[at];
        HomeHeroActions::openContinue(c, std::move(hero), alive, continueLabels());
      }
      return;
    case L::continueEpisodes:
      if (at < m_lanes.continueEpisodes.size()) {
        frame::HomeHeroContinueModel hero;
        // Has to be set for an episode; the movie case above leaves the kind at its default.
        hero.kind = frame::HomeHeroKind::series;
        hero.episode = m_lanes.continueEpisodes[at];
        HomeHeroActions::openContinue(c, std::move(hero), alive, continueLabels());
      }
      return;
    default:
      return;
  }
}

void HomeClassicSectionsViewModel::openLastChannel() {
  if (!m_lanes.lastChannel) return;
  const auto& last = *m_lanes.lastChannel;
  // The index counts within the unfiltered history, so it must go with that same list.
  openChannel(last.history, static_cast<int>(last.index), "home_last:");
}

// Takes the list by value, so a rebuild during the gate's wait cannot change what will play. The
// index must lie within the list.
void HomeClassicSectionsViewModel::openChannel(std::vector<data::LiveStream> channels, int index,
                                               const char* prefix) {
  if (!m_container) return;
  // Built as its own step, because the next call moves the list away.
  auto access = channelAccess(prefix, channels[static_cast<std::size_t>(index)]);
  // Nobody awaits the task: it continues by itself and checks the pointer after each wait.
  playChannels(QPointer<Model>(this), m_container, std::move(channels), index, std::move(access));
}

}  // namespace tarvio::home
