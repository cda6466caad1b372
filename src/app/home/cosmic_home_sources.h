#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "data/records/home_genre_browse_data.h"
#include "data/records/live_stream.h"
#include "data/records/series_list_item.h"
#include "data/records/vod_stream.h"
#include "frame/common/scoped_view_model.h"
#include "frame/home/home_last_activity_cosmic_model.h"
#include "frame/home/top_content_home.h"
#include "home/cosmic_cover_list_model.h"
#include "home/cosmic_home_content.h"
#include "home/cosmic_home_view_model.h"
#include "home/cosmic_last_activity_strip_view_model.h"
#include "home/home_focus_lane.h"
#include "support/state/subscription.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::home {

// What the cinematic home's lanes show, read from the program's providers: one cover model per
// lane (the live strip with its badges, the first 12 recently added movies and series, the top
// movies and series, the recommendations and genre rows 0-39 without adult titles) and the
// lane counts the view model lays out. A change updates the models in place. An empty top
// content asks the operator's panel again once while it stays empty; new live channels have
// their guide loaded.
class CosmicHomeSources : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tarvio::home::CosmicHomeViewModel* viewModel READ viewModel WRITE setViewModel NOTIFY
                 viewModelChanged)
  Q_PROPERTY(
      tarvio::home::CosmicLastActivityStripViewModel* seriesActivity READ seriesActivity CONSTANT)
  Q_PROPERTY(
      tarvio::home::CosmicLastActivityStripViewModel* movieActivity READ movieActivity CONSTANT)

 public:
  static constexpr int kGenreLanes = 40;
  static constexpr int kRecentlyAddedShown = 12;

  // What the providers gave; none while one loads or failed.
  struct Sources {
    std::vector<data::LiveStream> liveChannels;
    std::map<std::int64_t, int> liveRanks;  // 1 = most watched
    std::optional<frame::HomeLastActivityCosmicModel> lastActivity;
    bool lastActivityLoading = false;
    bool lastActivityFailed = false;
    std::optional<data::HomeGenreBrowseData> genres;
    std::vector<data::VodStream> recentMovies;
    std::vector<data::SeriesListItem> recentSeries;
    std::optional<frame::TopContentHome> top;
    std::set<std::int64_t> favoriteMovies;
    std::set<std::int64_t> favoriteSeries;
  };

  // Over the program's container (none: empty lanes).
  explicit CosmicHomeSources(QObject* parent = nullptr);
  explicit CosmicHomeSources(support::state::ProviderContainer& container,
                             QObject* parent = nullptr);
  ~CosmicHomeSources() override;

  const Sources& sources() const { return m_sources; }
  // What the lanes are built from (the providers call it on every change).
  void setSources(Sources sources);
  const CosmicHomeContent& content() const { return m_content; }
  // The covers of a lane; null for a lane without a poster strip.
  CosmicCoverListModel* coversOf(HomeFocusLane lane) const;
  Q_INVOKABLE tarvio::home::CosmicCoverListModel* covers(int lane) const;

  // Hands the content to the view model on every change, and its wish for fresh top content to
  // the top-content notifier; also its language and idle-dock settings.
  void setViewModel(CosmicHomeViewModel* viewModel);
  CosmicHomeViewModel* viewModel() const { return m_viewModel; }
  CosmicLastActivityStripViewModel* seriesActivity() { return &m_seriesActivity; }
  CosmicLastActivityStripViewModel* movieActivity() { return &m_movieActivity; }

  // The menu key on a cover: toggles its favourite and says which way it went.
  Q_INVOKABLE void toggleFavorite(tarvio::home::CosmicCoverListModel* lane, int index);

 signals:
  void viewModelChanged();
  void contentChanged();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  // What it needs with or without a container.
  void setUp();
  void attach(support::state::ProviderContainer* container);
  void pushContent();
  void refreshTopContent();

  support::state::ProviderContainer* m_container = nullptr;
  std::vector<support::state::Subscription> m_subscriptions;
  Sources m_sources;
  CosmicHomeContent m_content;
  QPointer<CosmicHomeViewModel> m_viewModel;
  QMetaObject::Connection m_refreshWanted;
  QMetaObject::Connection m_countdownShown;
  CosmicCoverListModel m_live, m_recentMovies, m_recentSeries, m_topMovies, m_topSeries,
      m_recommendations;
  std::array<std::unique_ptr<CosmicCoverListModel>, kGenreLanes> m_genres;
  CosmicLastActivityStripViewModel m_seriesActivity, m_movieActivity;
};

}  // namespace tarvio::home
