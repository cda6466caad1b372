#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "catalogue/resolved_metadata.h"
#include "data/records/live_stream.h"
#include "data/records/series_list_item.h"
#include "data/records/vod_detail_info.h"
#include "data/records/vod_stream.h"
#include "frame/common/scoped_view_model.h"
#include "frame/home/home_hero_continue_model.h"
#include "home/cosmic_cover_item.h"
#include "home/cosmic_cover_list_model.h"
#include "home/cosmic_hero_metadata.h"
#include "home/cosmic_hero_mode.h"
#include "home/cosmic_hero_stage_view_model.h"
#include "home/cosmic_home_view_model.h"
#include "playback/controllers/controller_runtime.h"
#include "support/state/change_notifier.h"
#include "support/state/subscription.h"

namespace tarvio::support::state {
class ProviderContainer;
}
namespace tarvio::playback {
class ChannelPreviewController;
}

namespace tarvio::home {

// The hero of the cinematic home: what it shows for the focused cover or dock lane, the silent
// channel preview a focused live cover starts once the focus rests, the movie details fetched
// for a focused movie, and what OK on a cover opens. Every step that waits re-checks afterwards
// that the hero is still there and that no newer focus overtook it; overtaken results are
// dropped. The channel preview is made once and kept until the hero goes.
class CosmicHomeHero : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tarvio::home::CosmicHeroStageViewModel* stage READ stage CONSTANT)
  // The home's view model, whose dock, browse and side-rail signals move the hero's preview.
  Q_PROPERTY(tarvio::home::CosmicHomeViewModel* view READ view WRITE attachView NOTIFY viewChanged)
  // The channel preview as the preview surfaces read it; null until it exists.
  Q_PROPERTY(QObject* previewSource READ previewSource NOTIFY previewChanged)

 public:
  // A resting focus on a live cover starts its channel; movies and series wait longer, since
  // their work asks the panel.
  static constexpr std::chrono::milliseconds kLiveDebounce{300};
  static constexpr std::chrono::milliseconds kVodDebounce{500};

  // What the hero borrows: the state container and the preview's players, waits, clock and
  // playback gate (the standard runtime in the program). The debounce waits on the runtime too.
  struct Environment {
    support::state::ProviderContainer* container = nullptr;
    playback::ControllerRuntime runtime;
  };

  // QML-made: over the bound `services` and the standard runtime.
  explicit CosmicHomeHero(QObject* parent = nullptr);
  explicit CosmicHomeHero(Environment environment, QObject* parent = nullptr);
  ~CosmicHomeHero() override;

  CosmicHeroStageViewModel* stage() { return &m_stage; }
  QObject* previewSource() const;

  // A tile of a strip took the focus.
  Q_INVOKABLE void coverFocused(tarvio::home::CosmicCoverListModel* lane, int index);
  // OK on a tile.
  Q_INVOKABLE void activateCover(tarvio::home::CosmicCoverListModel* lane, int index);
  // Follows the view's dock, browse-lane and side-rail signals.
  CosmicHomeViewModel* view() const { return m_view; }
  void attachView(CosmicHomeViewModel* view);

  void focusCover(const CosmicCoverItem& item);
  QCoro::Task<void> openCover(CosmicCoverItem item);
  // A dock lane (top channels, last activity, continue movies) took the focus.
  void pauseVodPreviewForDock(HomeFocusLane lane);
  // Stops the hero's channel; also when a browse lane takes the focus.
  void clearLiveHeroPreview();
  // Makes the channel preview once a live repository exists; whether it exists.
  Q_INVOKABLE bool ensureLivePreview();
  void cancelCoverPreviewDebounce();
  // The side rail took the focus (a running channel keeps playing) or gave it back.
  void sidebarEntered();
  void sidebarLeft();
  // Stops the preview with force and lets it go; nothing runs on afterwards.
  void dispose();

  CosmicHeroMode mode() const { return m_mode; }
  const std::optional<CosmicCoverItem>& focusedItem() const { return m_focusedItem; }
  const std::optional<CosmicHeroMetadata>& metadata() const { return m_metadata; }
  const std::optional<data::LiveStream>& heroLiveStream() const { return m_heroLiveStream; }
  const std::optional<QString>& hint() const { return m_hint; }
  std::uint64_t focusGeneration() const { return m_focusGeneration; }
  const std::shared_ptr<playback::ChannelPreviewController>& preview() const { return m_preview; }

  // The hero texts of a movie from its panel details and the resolved plot and genre.
  static CosmicHeroMetadata movieMetadata(const data::VodStream& movie,
                                          const data::VodDetailInfo& info,
                                          const catalogue::ResolvedMetadata& resolved);
  // The first entry not blank after trimming, trimmed; empty when there is none.
  static std::string firstNonEmpty(const std::vector<std::string>& list);
  // What the hero shows at once for a focused cover, before any preview work.
  static CosmicHeroMetadata coverMetadata(const CosmicCoverItem& item);
  // The hero of a last-activity lane.
  static CosmicHeroMetadata activityMetadata(const frame::HomeHeroContinueModel& hero);

  // The hint over a focused movie or series while its details load.
  static QString readingDetailsHint();

 signals:
  void previewChanged();
  void viewChanged();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  using Self = QPointer<CosmicHomeHero>;
  static bool alive(const Self& self) { return self && !self->m_disposed; }
  static bool current(const Self& self, std::uint64_t generation) {
    return alive(self) && self->m_focusGeneration == generation;
  }

  void publish();
  void attachPreview();
  static QCoro::Task<void> debounce(Self self, std::uint64_t debounceGeneration,
                                    std::uint64_t generation, CosmicCoverItem item);
  static QCoro::Task<void> runCoverPreviewWork(Self self, std::uint64_t generation,
                                               CosmicCoverItem item);
  static QCoro::Task<void> startLiveCoverPreview(Self self, data::LiveStream stream,
                                                 std::uint64_t generation);
  static QCoro::Task<void> startMovieCoverFocus(Self self, std::uint64_t generation,
                                                data::VodStream movie);
  static QCoro::Task<void> enrichMovieHeroMetadata(Self self, std::uint64_t generation,
                                                   data::VodStream movie);
  static QCoro::Task<void> startDockActivityHeroPreview(Self self,
                                                        frame::HomeHeroContinueModel hero,
                                                        std::uint64_t generation);
  static QCoro::Task<void> pauseAllHeroPreviewsForNavigation(Self self);
  static QCoro::Task<void> openCoverSteps(Self self, CosmicCoverItem item);

  Environment m_environment;
  support::state::ProviderContainer* m_container;
  CosmicHeroStageViewModel m_stage;
  QPointer<CosmicHomeViewModel> m_view;
  std::vector<QMetaObject::Connection> m_viewConnections;

  CosmicHeroMode m_mode = CosmicHeroMode::idle;
  std::optional<CosmicCoverItem> m_focusedItem;
  std::optional<CosmicHeroMetadata> m_metadata;
  std::optional<data::LiveStream> m_heroLiveStream;
  std::optional<QString> m_hint;
  std::uint64_t m_focusGeneration = 0;
  std::uint64_t m_coverDebounceGeneration = 0;
  bool m_disposed = false;

  std::shared_ptr<playback::ChannelPreviewController> m_preview;
  std::optional<support::state::ChangeNotifier::ListenerId> m_previewListener;
  std::unique_ptr<QObject> m_previewSource;
  support::state::Subscription m_repositorySub;
};

}  // namespace tarvio::home
