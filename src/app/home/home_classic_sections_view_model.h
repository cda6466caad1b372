#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/records/episode_continue_entry.h"
#include "data/records/live_stream.h"
#include "data/records/series_list_item.h"
#include "data/records/vod_stream.h"
#include "frame/common/scoped_view_model.h"
#include "frame/home/home_last_activity_model.h"
#include "frame/home/top_content_home.h"
#include "home/home_classic_lane_item.h"
#include "home/home_classic_section_row.h"
#include "home/home_hero_adult_access.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"
#include "ui/models/record_list_model_pool.h"

namespace tarvio::catalogue {
class LiveRepository;
class VodRepository;
class SeriesRepository;
}  // namespace tarvio::catalogue

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::ui {
class AppStrings;
}

namespace tarvio::home {

// The classic home's poster and channel lanes below the genre section, and its last-channel card:
// what each lane holds (top and recent channels at most 10, favourites uncapped, a continue lane
// without the entry the hero above already offers), the lanes' order, and what opening an item
// does. Favourites and the zap history are read again only when their id set or the session
// changes (the zap history also when the home shows again); the newest answer wins.
class HomeClassicSectionsViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  // The lanes above the last-channel card (posters and continue lanes) and those below it.
  Q_PROPERTY(tarvio::ui::RecordListModelBase* upperSections READ upperSectionsModel CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* lowerSections READ lowerSectionsModel CONSTANT)
  Q_PROPERTY(bool hasLastChannel READ hasLastChannel NOTIFY changed)
  Q_PROPERTY(QString lastChannelName READ lastChannelName NOTIFY changed)

 public:
  static constexpr std::size_t kChannelCap = 10;

  enum class ItemKind { movie, series, episode, channel };

  using Item = HomeClassicLaneItem;
  struct Section {
    int lane = 0;  // a HomeFocusLane value
    QString title;
    ItemKind kind = ItemKind::movie;
    std::vector<Item> items;
    bool operator==(const Section&) const = default;
  };
  // The previous safe channel of the zap history and its own position there.
  struct LastChannel {
    std::vector<data::LiveStream> history;
    data::LiveStream channel;
    std::size_t index = 0;
    bool operator==(const LastChannel&) const = default;
  };

  // What the providers and repositories gave; none while loading, failed or without a session.
  struct Sources {
    std::optional<frame::HomeLastActivityModel> lastActivity;
    std::optional<frame::TopContentHome> top;
    std::optional<std::vector<data::VodStream>> recentMovies;
    std::optional<std::vector<data::SeriesListItem>> recentSeries;
    std::optional<std::vector<data::VodStream>> continueMovies;
    std::optional<std::vector<data::EpisodeContinueEntry>> continueEpisodes;
    std::optional<std::vector<data::LiveStream>> recentChannels;
    std::optional<std::vector<data::LiveStream>> favoriteChannels;
    std::optional<std::vector<data::VodStream>> favoriteMovies;
    std::optional<std::vector<data::SeriesListItem>> favoriteSeries;
    std::optional<std::vector<data::LiveStream>> zapHistory;
  };

  // The lists as the lanes hold them (what an item's index points into).
  struct Lanes {
    std::vector<data::VodStream> topMovies, recentMovies, continueMovies, favoriteMovies;
    std::vector<data::SeriesListItem> topSeries, recentSeries, favoriteSeries;
    std::vector<data::EpisodeContinueEntry> continueEpisodes;
    std::vector<data::LiveStream> topChannels, recentChannels, favoriteChannels;
    std::optional<LastChannel> lastChannel;
  };

  explicit HomeClassicSectionsViewModel(QObject* parent = nullptr);
  explicit HomeClassicSectionsViewModel(support::state::ProviderContainer& container,
                                        QObject* parent = nullptr);
  ~HomeClassicSectionsViewModel() override;

  static Lanes lanesOf(const Sources& sources);
  // The shown lanes, top to bottom, titled in `strings`' language; empty lanes left out.
  static std::vector<Section> sectionsOf(const Lanes& lanes, const ui::AppStrings& strings);
  // What a channel lane ("home_live:") or the last-channel card ("home_last:") asks the gate.
  static HomeHeroAdultAccess channelAccess(const char* prefix, const data::LiveStream& channel);
  // The classic home's labels for the continue lanes.
  static HomeHeroGateLabels continueLabels();

  const Sources& sources() const { return m_sources; }
  const Lanes& lanes() const { return m_lanes; }
  const std::vector<Section>& sections() const { return m_sections; }
  void setSources(Sources sources);

  ui::RecordListModelBase* upperSectionsModel() { return &m_upper; }
  ui::RecordListModelBase* lowerSectionsModel() { return &m_lower; }
  // How many sections come above the last-channel card: the poster and continue lanes.
  int lastChannelSlot() const;
  bool hasLastChannel() const { return m_lanes.lastChannel.has_value(); }
  QString lastChannelName() const;

  // The home shows again: read the zap history anew.
  Q_INVOKABLE void refreshZapHistory();
  // Opens the item at `index` of the lane `lane` (a HomeFocusLane value).
  Q_INVOKABLE void open(int lane, int index);
  Q_INVOKABLE void openLastChannel();

 signals:
  void changed();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach(support::state::ProviderContainer* container);
  void rebuild();
  void showSections();
  void readFavoriteChannels();
  void readFavoriteMovies();
  void readFavoriteSeries();
  void openChannel(std::vector<data::LiveStream> channels, int index, const char* prefix);

  support::state::ProviderContainer* m_container = nullptr;
  std::vector<support::state::Subscription> m_subscriptions;
  Sources m_sources;
  Lanes m_lanes;
  std::vector<Section> m_sections;
  ui::RecordListModelPool<Item> m_laneItems{this};  // one list per lane
  ui::RecordListModel<HomeClassicSectionRow> m_upper{this};
  ui::RecordListModel<HomeClassicSectionRow> m_lower{this};
  // Generations of the repository reads: an older answer arriving late is dropped.
  std::shared_ptr<std::uint64_t> m_favoriteChannelsRead = std::make_shared<std::uint64_t>(0);
  std::shared_ptr<std::uint64_t> m_favoriteMoviesRead = std::make_shared<std::uint64_t>(0);
  std::shared_ptr<std::uint64_t> m_favoriteSeriesRead = std::make_shared<std::uint64_t>(0);
  std::shared_ptr<std::uint64_t> m_zapRead = std::make_shared<std::uint64_t>(0);
  std::optional<std::set<std::int64_t>> m_favoriteChannelIds, m_favoriteMovieIds,
      m_favoriteSeriesIds;
  std::shared_ptr<catalogue::LiveRepository> m_live;
  std::shared_ptr<catalogue::VodRepository> m_vod;
  std::shared_ptr<catalogue::SeriesRepository> m_series;
};

}  // namespace tarvio::home
