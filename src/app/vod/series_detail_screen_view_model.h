#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "data/records/series_info_response.h"
#include "data/records/series_list_item.h"
#include "frame/common/scoped_view_model.h"
#include "playback/controllers/controller_runtime.h"
#include "support/coro/life_token.h"
#include "support/router/router.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"
#include "vod/series_detail_rows.h"
#include "vod/tv_series_browse_keys.h"
#include "vod/tv_series_episodes_browse_state.h"
#include "vod/tv_series_studio_keys.h"

class QQuickItem;

namespace tarvio::vod {

// The series page ("/series/<id>"): it silences every player as it opens, reads the series'
// seasons, episodes, saved progress and metadata. From 720 px it shows the episode browser in
// the account's layout (studio, list or carousel) and the series information sheet; narrower, a
// plain page of play actions, a season strip and episode rows. Focus moves by the keys given
// here; the view follows `focusArea` and `focusedLabel` (`narrowFocus` on the narrow page).
class SeriesDetailScreenViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY loadedChanged)
  Q_PROPERTY(QString loadWarning READ loadWarning NOTIFY loadedChanged)
  Q_PROPERTY(QString name READ name NOTIFY loadedChanged)
  Q_PROPERTY(QString cover READ cover NOTIFY loadedChanged)
  Q_PROPERTY(QString plot READ plot NOTIFY loadedChanged)
  Q_PROPERTY(QString genre READ genre NOTIFY loadedChanged)
  Q_PROPERTY(QString rating READ rating NOTIFY loadedChanged)
  Q_PROPERTY(QString year READ year NOTIFY loadedChanged)
  Q_PROPERTY(QString cast READ cast NOTIFY loadedChanged)
  Q_PROPERTY(QString metadataSource READ metadataSource NOTIFY loadedChanged)
  Q_PROPERTY(QString metadataLanguage READ metadataLanguage NOTIFY loadedChanged)
  Q_PROPERTY(bool hasTrailer READ hasTrailer NOTIFY loadedChanged)
  Q_PROPERTY(bool adult READ adult NOTIFY loadedChanged)
  Q_PROPERTY(bool favorite READ favorite NOTIFY favoriteChanged)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* seasons READ seasons CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* episodes READ episodes CONSTANT)
  Q_PROPERTY(int focusedIndex READ focusedIndex NOTIFY focusChanged)
  Q_PROPERTY(int seasonIndex READ seasonIndex NOTIFY focusChanged)
  Q_PROPERTY(bool hasFocusedEpisode READ hasFocusedEpisode NOTIFY focusChanged)
  Q_PROPERTY(tarvio::vod::EpisodeTileRow focusedEpisode READ focusedEpisode NOTIFY focusChanged)
  Q_PROPERTY(QString focusedLabel READ focusedLabel NOTIFY focusChanged)
  Q_PROPERTY(tarvio::vod::SeriesDetailScreenViewModel::FocusArea focusArea READ focusArea NOTIFY
                 focusChanged)
  Q_PROPERTY(bool infoOpen READ infoOpen NOTIFY infoOpenChanged)
  Q_PROPERTY(bool hasListItem READ hasListItem NOTIFY loadedChanged)
  Q_PROPERTY(QString bootstrapError READ bootstrapError NOTIFY loadedChanged)
  Q_PROPERTY(bool bannerShown READ bannerShown NOTIFY loadedChanged)
  Q_PROPERTY(QString bannerLine READ bannerLine NOTIFY loadedChanged)
  Q_PROPERTY(double screenWidth READ screenWidth WRITE setScreenWidth NOTIFY screenWidthChanged)
  Q_PROPERTY(int columns READ columns NOTIFY screenWidthChanged)
  Q_PROPERTY(int seasonsShare READ seasonsShare NOTIFY screenWidthChanged)
  Q_PROPERTY(int episodesShare READ episodesShare NOTIFY screenWidthChanged)
  Q_PROPERTY(int previewShare READ previewShare NOTIFY screenWidthChanged)
  Q_PROPERTY(bool wide READ wide NOTIFY screenWidthChanged)
  Q_PROPERTY(double carouselPreviewWidth READ carouselPreviewWidth NOTIFY screenWidthChanged)
  Q_PROPERTY(
      tarvio::vod::SeriesDetailScreenViewModel::Layout layout READ layout NOTIFY layoutChanged)
  Q_PROPERTY(int chipIndex READ chipIndex NOTIFY focusChanged)
  Q_PROPERTY(double scrollExtent READ scrollExtent WRITE setScrollExtent)
  // The narrow page.
  Q_PROPERTY(QString appBarTitle READ appBarTitle NOTIFY loadedChanged)
  Q_PROPERTY(QString metaLine READ metaLine NOTIFY loadedChanged)
  Q_PROPERTY(QString director READ director NOTIFY loadedChanged)
  Q_PROPERTY(bool canPlayFirst READ canPlayFirst NOTIFY loadedChanged)
  Q_PROPERTY(QString continueAction READ continueAction NOTIFY progressChanged)
  Q_PROPERTY(int narrowSeasonIndex READ narrowSeasonIndex NOTIFY narrowSeasonChanged)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* narrowEpisodes READ narrowEpisodes CONSTANT)
  Q_PROPERTY(int narrowFocus READ narrowFocus NOTIFY narrowFocusChanged)
  Q_PROPERTY(int narrowActionCount READ narrowActionCount NOTIFY progressChanged)

 public:
  enum class FocusArea { Seasons, Episodes, InfoButton, Banner, LayoutChips };
  Q_ENUM(FocusArea)
  // In the order of `SeriesBrowseLayout`.
  enum class Layout { Studio, List, Carousel };
  Q_ENUM(Layout)
  // The narrow page's play actions, in their order; those not shown are left out.
  enum class NarrowAction { Play, Resume, Trailer };
  Q_ENUM(NarrowAction)

  // Narrower than this the page is the plain narrow one.
  static constexpr double kWideWidth = 720;
  // The season strip's step per chip, and its scroll's length.
  static constexpr double kStripChipStep = 132;
  static constexpr int kStripScrollMs = 180;

  struct Environment {
    support::state::ProviderContainer* container = nullptr;
    playback::ControllerRuntime runtime;
  };

  // The episode prefetch waits this long after the focus settles; it does nothing yet.
  static constexpr int kEpisodePrefetchMs = 400;

  explicit SeriesDetailScreenViewModel(QObject* parent = nullptr);
  SeriesDetailScreenViewModel(Environment environment, QObject* parent = nullptr);
  ~SeriesDetailScreenViewModel() override;

  bool loading() const { return m_loading; }
  QString loadWarning() const { return m_loadWarning; }
  QString name() const;
  QString cover() const;
  QString plot() const { return m_plot; }
  QString genre() const { return m_genre; }
  QString rating() const;
  QString year() const;
  QString cast() const;
  QString metadataSource() const { return m_metadataSource; }
  QString metadataLanguage() const { return m_metadataLanguage; }
  bool hasTrailer() const;
  QString trailerUrl() const;
  bool adult() const { return m_item.isAdult; }
  bool favorite() const { return m_favorite; }
  ui::RecordListModelBase* seasons() { return &m_seasonRows; }
  ui::RecordListModelBase* episodes() { return &m_episodeRows; }
  const std::vector<EpisodeTileRow>& episodeRows() const { return m_episodeRows.rows(); }
  int focusedIndex() const { return m_focusedIndex; }
  int seasonIndex() const;
  bool hasFocusedEpisode() const;
  EpisodeTileRow focusedEpisode() const;
  QString focusedLabel() const;
  FocusArea focusArea() const { return m_focusArea; }
  bool infoOpen() const { return m_infoOpen; }
  // Why the browser cannot open (no account, no episode to play); empty when it can.
  QString bootstrapError() const { return m_bootstrapError; }
  // The route came with the series' list item (the fallback page needs it).
  bool hasListItem() const { return m_hasListItem; }
  bool bannerShown() const;
  QString bannerLine() const;
  double screenWidth() const { return m_screenWidth; }
  void setScreenWidth(double width);
  int columns() const { return TvSeriesEpisodesBrowseState::studioColumns(m_screenWidth); }
  int seasonsShare() const {
    return TvSeriesEpisodesBrowseState::studioShares(m_screenWidth).seasons;
  }
  int episodesShare() const {
    return TvSeriesEpisodesBrowseState::studioShares(m_screenWidth).episodes;
  }
  int previewShare() const {
    return TvSeriesEpisodesBrowseState::studioShares(m_screenWidth).preview;
  }

  bool wide() const { return m_screenWidth >= kWideWidth; }
  // The carousel's preview: 36 % of the width, within 300..420.
  static double carouselPreviewWidthFor(double screenWidth);
  double carouselPreviewWidth() const { return carouselPreviewWidthFor(m_screenWidth); }
  Layout layout() const { return m_layout; }
  int chipIndex() const { return m_chipIndex; }
  double scrollExtent() const { return m_gridMaxExtent; }
  void setScrollExtent(double extent) { m_gridMaxExtent = extent; }
  // The layout chips in the toggle's order (Carousel, Studio, List).
  Q_INVOKABLE static tarvio::vod::SeriesDetailScreenViewModel::Layout chipLayout(int chip);

  QString appBarTitle() const;
  QString metaLine() const;
  QString director() const;
  bool canPlayFirst() const;
  // "Continuă (S01E02)" for the series' latest episode under way; empty without one.
  QString continueAction() const;
  int narrowSeasonIndex() const;
  ui::RecordListModelBase* narrowEpisodes() { return &m_narrowRows; }
  const std::vector<EpisodeTileRow>& narrowRows() const { return m_narrowRows.rows(); }
  // The focused stop of the narrow page: the actions shown, then the strip, then the rows.
  int narrowFocus() const { return m_narrowFocus; }
  int narrowActionCount() const { return static_cast<int>(narrowActions().size()); }
  Q_INVOKABLE tarvio::vod::SeriesDetailScreenViewModel::NarrowAction narrowActionAt(int i) const;
  // The strip's offset for the chip at `index`, within 0..maxExtent.
  Q_INVOKABLE static double stripOffsetFor(int index, double maxExtent);

  const TvSeriesEpisodesBrowseState* browseState() const { return m_state.get(); }
  std::int64_t seriesId() const { return m_seriesId; }

  // Keys of the three places; true when the key was used.
  Q_INVOKABLE bool episodeKey(int qtKey);
  Q_INVOKABLE bool seasonKey(int qtKey);
  Q_INVOKABLE bool infoButtonKey(int qtKey);
  Q_INVOKABLE bool bannerKey(int qtKey);
  Q_INVOKABLE bool chipKey(int qtKey);
  Q_INVOKABLE void focusChip(int chip);
  // The chip's layout is shown and stored for the account; focus stays on the chip.
  Q_INVOKABLE void setLayout(tarvio::vod::SeriesDetailScreenViewModel::Layout layout);
  // The narrow page's keys (true when used); its pieces by pointer.
  Q_INVOKABLE bool narrowKey(int qtKey);
  Q_INVOKABLE void activateNarrow(int stop);
  Q_INVOKABLE void selectNarrowSeasonAt(int index);
  Q_INVOKABLE void playFirst();
  // The narrow row's action: from its saved place when it has one, else from the start.
  Q_INVOKABLE void playNarrowRow(int index, bool fromStart);
  // Back: the sheet closes first, then the page goes.
  Q_INVOKABLE bool back();
  Q_INVOKABLE void focusEpisodeAt(int index);
  Q_INVOKABLE void selectSeasonAt(int index);
  Q_INVOKABLE void openInfo();
  Q_INVOKABLE void closeInfo();
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void toggleFavorite();
  Q_INVOKABLE void playFocused();
  // The series' trailer, opened at once (no question on this page); focus returns to `from`.
  Q_INVOKABLE void openTrailer(QQuickItem* from);
  // The narrow page's trailer: the launcher asks first.
  Q_INVOKABLE void openTrailerAsking(QQuickItem* from);
  // The banner's episode from its saved place.
  Q_INVOKABLE void playContinue();
  // Fresh progress of this series' episodes (after the player closed): statuses, bars and
  // counts follow; the banner keeps the opening plan's entry. Nothing before the first load.
  void updateProgressMap(EpisodeProgressMap progress);
  // The view is shown and laid out: the initial focus, once.
  Q_INVOKABLE void viewShown(double gridMaxExtent);
  // The grid's scroll limit now; a jump asked for the focused tile.
  Q_INVOKABLE void scrollFocusedIntoView(double gridMaxExtent);

 signals:
  void loadedChanged();
  void favoriteChanged();
  void focusChanged();
  void infoOpenChanged();
  void screenWidthChanged();
  void layoutChanged();
  void progressChanged();
  void narrowSeasonChanged();
  void narrowFocusChanged();
  // The narrow page's trailer action: the view opens it from its button (openTrailerAsking).
  void trailerAsked();
  // The strip eases to the chip at `index` (`stripOffsetFor`).
  void stripScrollRequested(int index, int durationMs);
  // The grid jumps to `offset`, or eases there over `durationMs`.
  void scrollRequested(double offset, bool animated, int durationMs);
  void closed();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  QCoro::Task<void> load(bool forceRefresh);
  void build(std::shared_ptr<const data::SeriesInfoResponse> info,
             std::shared_ptr<const EpisodeProgressMap> progress,
             std::optional<TvSeriesEpisodeFocusPlan> plan);
  // Gate, start position, the other players' stop, the hand-over, the player; then, once the
  // player's page has gone, the progress again.
  QCoro::Task<void> playEpisode(data::SeriesEpisode episode, bool resume,
                                std::int64_t startPositionSecs);
  void watchPlayerClose(std::size_t depth);
  void stopWatchingPlayer();
  QCoro::Task<void> reloadProgressAfterPlayback();
  bool applyMove(const StudioKeyMove& move);
  void focusSeasonEpisode();
  void syncSeasons();
  void syncEpisodes();
  EpisodeTileRow rowFor(const data::SeriesEpisode& episode) const;
  void setFocusedIndex(int index);
  // The focused episode is the shown season's at `m_focusedIndex`.
  bool focusedInSeason() const;
  void setFocusArea(FocusArea area);
  void restartPrefetch();
  void applyLayout(Layout layout);
  void syncNarrowRows();
  void setNarrowFocus(int stop);
  std::vector<NarrowAction> narrowActions() const;
  void launchTrailer(QQuickItem* from, bool direct);
  EpisodeProgressMap progressOf(const std::vector<data::EpisodeContinueEntry>& entries) const;

  Environment m_environment;
  support::LifeToken m_life;
  std::int64_t m_seriesId = 0;
  std::optional<std::int64_t> m_askedSeason;
  data::SeriesListItem m_item;
  std::vector<data::SeriesSeason> m_seasonList;
  std::unique_ptr<TvSeriesEpisodesBrowseState> m_state;
  ui::RecordListModel<SeriesSeasonRow> m_seasonRows;
  ui::RecordListModel<EpisodeTileRow> m_episodeRows;
  QTimer m_episodePrefetch;
  bool m_loading = true;
  int m_loadGeneration = 0;
  bool m_loadedOnce = false;
  QString m_loadWarning;
  QString m_plot;
  QString m_genre;
  QString m_metadataSource;
  QString m_metadataLanguage;
  bool m_favorite = false;
  int m_focusedIndex = 0;
  FocusArea m_focusArea = FocusArea::Episodes;
  bool m_infoOpen = false;
  FocusArea m_focusBeforeInfo = FocusArea::Episodes;
  double m_screenWidth = 1920;
  double m_gridMaxExtent = 0;
  bool m_shown = false;
  QString m_bootstrapError;
  bool m_hasListItem = false;
  std::optional<data::EpisodeContinueEntry> m_resumeEntry;
  std::weak_ptr<support::router::Router> m_playerRouter;
  std::uint64_t m_routerListener = 0;
  QTimer m_playerGone;
  Layout m_layout = Layout::Studio;
  int m_chipIndex = 0;
  support::state::Subscription m_settingsSub;
  std::int64_t m_narrowSeason = 1;
  ui::RecordListModel<EpisodeTileRow> m_narrowRows;
  int m_narrowFocus = 0;
  std::optional<data::EpisodeContinueEntry> m_latestContinue;
};

}  // namespace tarvio::vod
