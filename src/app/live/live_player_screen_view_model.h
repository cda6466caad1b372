#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "data/records/epg_entry.h"
#include "data/records/live_category.h"
#include "data/records/live_stream.h"
#include "data/records/parental_config.h"
#include "frame/common/scoped_view_model.h"
#include "live/app_video_size_binder.h"
#include "live/catchup_controls_bar.h"
#include "live/catchup_playback_error_overlay.h"
#include "live/catchup_stop_confirm_overlay.h"
#include "live/live_catchup_flow.h"
#include "live/live_channel_zapper.h"
#include "live/live_guide_cache.h"
#include "live/live_player_key_presses.h"
#include "live/live_player_options_menu.h"
#include "live/live_player_overlay.h"
#include "live/live_quick_list.h"
#include "live/mobile_fullscreen_gesture_layer.h"
#include "live/player_archive_epg_overlay.h"
#include "live/player_epg_bar.h"
#include "live/player_menu_context.h"
#include "live/player_quick_list_overlay.h"
#include "playback/controllers/controller_runtime.h"
#include "playback/surfaces/player_stats_snapshot.h"
#include "playback/surfaces/video_surface_source.h"
#include "support/coro/life_token.h"
#include "support/state/async_value.h"
#include "support/state/subscription.h"
#include "ui/controls/snack_bar.h"
#include "ui/controls/tv_sheet_host.h"
#include "ui/keys/key_phase_tracker.h"

namespace tarvio::support::state {
class ProviderContainer;
}
namespace tarvio::support::router {
class Router;
}
namespace tarvio::catalogue {
class LiveRepository;
}
namespace tarvio::playback {
class LivePlayerController;
class AppVideoSurfaceSource;
class PlayerStatsMonitor;
}  // namespace tarvio::playback

namespace tarvio::live {

// The view model of the full-screen live player ("/player"): plays the session's channel list
// through one LivePlayerController, zaps, takes channel numbers, jumps to the channel watched
// before, runs the chain of Back actions and the overlay levels, and leaves through one exit.
// The rules of each are parts it composes (keys, zapping, the overlay, the guide cache, the quick
// list, options and catch-up); it keeps the session, the controller, the start, the disposal
// order and the Back chain. Every step after a wait goes on only while the screen exists.
// UI thread only.
class LivePlayerScreenViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  // What covers the picture.
  Q_PROPERTY(tarvio::live::LivePlayerOverlay::Layer overlayTop READ overlayTop NOTIFY changed)
  Q_PROPERTY(bool overlayVisible READ overlayVisible NOTIFY changed)
  Q_PROPERTY(int overlayLevel READ overlayLevel NOTIFY changed)
  Q_PROPERTY(QString overlayTitle READ overlayTitle NOTIFY changed)
  Q_PROPERTY(QString numericBuffer READ numericBuffer NOTIFY changed)
  // "Canal: " and the digits while a number is typed, else "".
  Q_PROPERTY(QString numericText READ numericText NOTIFY changed)
  Q_PROPERTY(bool hasController READ hasController NOTIFY changed)
  Q_PROPERTY(bool catchupMode READ catchupMode NOTIFY changed)
  // What the video layer shows.
  Q_PROPERTY(
      tarvio::live::LivePlayerScreenViewModel::VideoLayer videoState READ videoState NOTIFY changed)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  // Whether the picture's surface is bound (also under the spinner or black while it loads).
  Q_PROPERTY(bool surfaceBound READ surfaceBound NOTIFY changed)
  Q_PROPERTY(QString videoKey READ videoKey NOTIFY changed)
  Q_PROPERTY(tarvio::playback::VideoSurfaceSource* videoSource READ videoSource NOTIFY changed)
  Q_PROPERTY(QString aspectRatioMode READ aspectRatioMode NOTIFY changed)
  Q_PROPERTY(int channelCount READ channelCount NOTIFY changed)
  Q_PROPERTY(bool quickListVisible READ quickListVisible NOTIFY changed)
  Q_PROPERTY(bool archivePanelVisible READ archivePanelVisible NOTIFY changed)
  Q_PROPERTY(bool catchupStopConfirmVisible READ catchupStopConfirmVisible NOTIFY changed)
  Q_PROPERTY(bool keysTakeInitialFocus READ keysTakeInitialFocus NOTIFY changed)
  Q_PROPERTY(QString keysFocusLabel READ keysFocusLabel CONSTANT)
  // Narrower than kCompactWidth and not a Fire TV: the phone-style controls.
  Q_PROPERTY(bool compact READ compact NOTIFY changed)
  // The guide bar and the programme on air, in live mode while a stream plays.
  Q_PROPERTY(tarvio::live::PlayerEpgBar* epgBar READ epgBar CONSTANT)
  Q_PROPERTY(bool epgBarVisible READ epgBarVisible NOTIFY changed)
  Q_PROPERTY(bool nowDetailsVisible READ nowDetailsVisible NOTIFY changed)
  // The media diagnostics: shown while switched on and the player is initialised.
  Q_PROPERTY(bool statsVisible READ statsVisible NOTIFY changed)
  Q_PROPERTY(QStringList statsLines READ statsLines NOTIFY changed)
  Q_PROPERTY(QString statsEstimatedMark READ statsEstimatedMark NOTIFY changed)
  // The sheets over the player.
  Q_PROPERTY(tarvio::ui::TvSheetHost* sheetHost READ sheetHost CONSTANT)
  // Guide and archive panel: its state while it shows (else null), under "player_epg_<id>".
  Q_PROPERTY(tarvio::live::PlayerArchiveEpgOverlay* archivePanel READ archivePanel NOTIFY
                 archivePanelChanged)
  Q_PROPERTY(QString archivePanelKey READ archivePanelKey NOTIFY archivePanelChanged)
  // Quick channel list: its state while it shows (else null), under "quick_tv_<category id>".
  Q_PROPERTY(tarvio::live::PlayerQuickListOverlay* quickListPanel READ quickListPanel NOTIFY
                 quickListPanelChanged)
  Q_PROPERTY(QString quickListKey READ quickListKey NOTIFY quickListPanelChanged)
  // Catch-up bar and questions
  Q_PROPERTY(tarvio::live::CatchupControlsBar* catchupBar READ catchupBar CONSTANT)
  // The bar in catch-up while neither the archive panel nor the quick list is open.
  Q_PROPERTY(bool catchupBarShown READ catchupBarShown NOTIFY changed)
  Q_PROPERTY(
      tarvio::live::CatchupStopConfirmOverlay* catchupStopConfirm READ catchupStopConfirm CONSTANT)
  Q_PROPERTY(tarvio::live::CatchupPlaybackErrorOverlay* catchupError READ catchupError CONSTANT)
  // A catch-up start failed: the error overlay holds the keys until the viewer leaves it.
  Q_PROPERTY(bool catchupErrorShown READ catchupErrorShown NOTIFY changed)
  // The options menu: sound only, and its short messages.
  Q_PROPERTY(bool audioOnly READ audioOnly NOTIFY changed)
  // The title row's guide button: only while a stream plays.
  Q_PROPERTY(bool guideEnabled READ guideEnabled NOTIFY changed)
  // Compact only: the brightness gesture over the picture, the pull-down that opens the quick
  // list (landscape), and the round back button while the overlay is hidden.
  Q_PROPERTY(tarvio::live::MobileFullscreenGestureLayer* gestureLayer READ gestureLayer CONSTANT)
  Q_PROPERTY(bool pullRevealEnabled READ pullRevealEnabled NOTIFY changed)
  Q_PROPERTY(bool compactBackVisible READ compactBackVisible NOTIFY changed)
  Q_PROPERTY(tarvio::ui::SnackBar* snackBar READ snackBar CONSTANT)

 public:
  // What shows over the black: the picture, the sound-only symbol, the spinner (before the first
  // start), the error, or nothing.
  enum class VideoLayer { Video, AudioOnly, Spinner, Error, Black };
  Q_ENUM(VideoLayer)

  using Duration = std::chrono::milliseconds;
  static constexpr Duration kHandoffGrace{400};
  static constexpr Duration kEpgPrefetchDelay{900};
  static constexpr Duration kStopLimit{2000};
  static constexpr int kCompactWidth = 900;

  struct Options {
    // The controller's players, waits and clock; the screen's own timers run on the same waits
    // and clock, so a manual timeline drives them all.
    playback::ControllerRuntime runtime;
    // Work for after the next frame; empty: the next turn of the event loop.
    std::function<void(std::function<void()>)> afterFrame;
    // Starts a one-shot timer; dropping the handle cancels it. Empty: waits of the runtime.
    OneShotTimers timers;
    // The guide bar's clock and the programmes' progress; none: the system's wall clock.
    const support::Clock* wallClock = nullptr;
    // Short guards (the stop question's first Back); none: the system's steady clock.
    const support::Clock* steadyClock = nullptr;
  };

  // QML: the frame's container and the standard runtime (or what a test set below).
  explicit LivePlayerScreenViewModel(QObject* parent = nullptr);
  // Tests give the screens QML makes their players and timeline; empty: the standard ones.
  static void setOptionsForTesting(std::function<Options()> make);
  LivePlayerScreenViewModel(support::state::ProviderContainer& container, Options options,
                            QObject* parent = nullptr);
  // Disposal: timers stop, the controller is stopped and disposed after the screen is gone.
  ~LivePlayerScreenViewModel() override;

  // After the first frame: the start of playback, then focus on the player's keys.
  Q_INVOKABLE void start();
  QCoro::Task<void> startPlayback();

  // A key event of the player area (QKeyEvent types and keys); press, repeat and release come
  // through the key layer, X11's unmarked pairs included.
  Q_INVOKABLE bool keyEvent(bool press, int key, int modifiers, bool autoRepeat);
  bool handleKey(const ui::KeyStroke& stroke);
  // A Left arrow the player did not consume.
  Q_INVOKABLE void leftArrowShortcut();
  // The desktop keyboard shell's hooks.
  Q_INVOKABLE void shellBack();
  Q_INVOKABLE void shellNextChannel();
  Q_INVOKABLE void shellPreviousChannel();
  Q_INVOKABLE void shellDigit(int digit);
  Q_INVOKABLE void shellSearch();
  // Pointer gestures on the video: x and the width in logical pixels, the drag speed in pixels
  // per second (positive: rightwards).
  Q_INVOKABLE void videoClicked();
  Q_INVOKABLE void videoDoubleClicked(double x, double width);
  Q_INVOKABLE void videoDragEnded(double velocityX);
  // A pop of the route was asked for and refused.
  Q_INVOKABLE void popRefused();
  // The window's size in logical pixels (landscape: wider than high).
  Q_INVOKABLE void windowChanged(double width, double height);
  bool compact() const;
  // Buttons of the title strip.
  Q_INVOKABLE void backButton();
  // After a new picture format was stored.
  Q_INVOKABLE void redraw() { rebuild(); }
  Q_INVOKABLE void nextButton();
  Q_INVOKABLE void previousButton();
  Q_INVOKABLE void guideButton();
  Q_INVOKABLE void channelListButton();

  QCoro::Task<void> zapByDelta(int delta);
  void appendNumericDigit(int digit);
  QCoro::Task<void> applyNumericZap();
  QCoro::Task<void> switchToLastChannel();
  QCoro::Task<void> handleBackDuringPlayback();
  QCoro::Task<void> exitPlayer();

  // Overlay levels.
  void advanceOkOverlay();
  // A panel, the options or a sheet over the picture, which the start's end leaves alone.
  bool coveredDuringStart() const;
  void revealOverlayLevel1();
  void scheduleOverlayAutoHide();
  void advanceCatchupOk();
  void refocusPlayerKeys();

  // Quick channel list: opens on the current channel's category (the rows at hand at once, the
  // rest loaded), previews a chosen row behind it (a second OK on the playing row closes it),
  // and switches category through its picker.
  static constexpr const char* kQuickListHint =
      "OK — previzualizează · OK din nou — fullscreen · ↑ categorie";
  static constexpr Duration kQuickListBackGuard{2000};
  void openQuickList();
  // Foreground: the spinner and the picker closed; background: the rows only.
  void loadQuickListForCategory(const data::LiveCategory& category, bool background = false);
  int quickListSelectedIndex(const std::vector<data::LiveStream>& list) const;
  QCoro::Task<void> onQuickListSelected(int index, bool previewMode = true);
  void closeQuickList(bool suppressNextPop = false);
  void onQuickListCategoryBarPressed();
  // The category loads once the adult gate grants it; refused, the list keeps its category.
  QCoro::Task<void> onQuickListCategoryChosen(data::LiveCategory category);
  void onQuickListCategoryPickerClose(bool suppressNextPop = false);
  // After each start: the started channel's category is loaded in the background.
  void prefetchQuickListForStream(const data::LiveStream& stream);
  // The rows while the list shows, else the controller's list; shared, never copied.
  LiveQuickList::Streams activeQuickList() const;
  // What the list shows; also read by the tests.
  PlayerQuickListOverlay::Inputs quickListInputs() const;
  QString quickListCategoryTitle() const;
  const LiveQuickList& quickList() const { return m_quickList; }
  PlayerQuickListOverlay* quickListPanel() const { return m_quickListPanel.data(); }
  QString quickListKey() const;

  // "Opțiuni player" over the player (the menu key and the title row's button).
  Q_INVOKABLE void showPlayerOptions();
  Q_INVOKABLE void toggleAudioOnly();
  void openArchiveEpgPanel();
  // `byBack`: a Back closed it, whose shell pop comes again as a refused one and is swallowed.
  void closeArchiveEpgPanel(bool byBack = true);
  // Catch-up bar and questions
  void confirmStopCatchup();
  void openCatchupStopConfirm();
  void onCatchupStopDismissed();
  QCoro::Task<void> onCatchupStopConfirmed();
  // Back to live, the overlay at level 1; after the next frame the archive panel again or the
  // focus on the player's keys.
  QCoro::Task<void> abortFailedCatchup(bool reopenArchive = false);
  void onCatchupPlaybackStarted();
  void revealCatchupBar();
  void scheduleCatchupBarAutoHide();
  void openEpgTransparencyEditor();

  // Guide and archive panel
  // The guide and archive sheets of a channel over the player; nothing without a guide
  // repository. Choosing a programme closes its own sheet and replays it (only with a
  // controller); a loading sheet turns into the loaded one or is closed by its handle.
  QCoro::Task<void> openEpgGuide(data::LiveStream stream);
  QCoro::Task<void> openFullEpgLoading(data::LiveStream stream,
                                       std::shared_ptr<playback::LivePlayerController> controller);
  void openArchive(const support::state::AsyncValue<std::vector<data::EpgEntry>>& gridValue,
                   data::LiveStream stream);
  QCoro::Task<void> openArchiveLoading(data::LiveStream archiveStream, data::LiveStream stream,
                                       std::shared_ptr<playback::LivePlayerController> controller);
  PlayerArchiveEpgOverlay* archivePanel() const { return m_archivePanel.data(); }
  QString archivePanelKey() const;

  // Read by QML and the tests.
  LivePlayerOverlay::Layer overlayTop() const { return m_overlay.top(); }
  bool overlayVisible() const { return m_overlay.infoVisible(); }
  int overlayLevel() const { return m_overlay.level(); }
  QString overlayTitle() const;
  QString numericBuffer() const { return m_zapper.number(); }
  QString numericText() const;
  bool hasController() const { return m_controller != nullptr; }
  bool catchupMode() const;
  VideoLayer videoState() const;
  bool surfaceBound() const;
  // Compact portrait with the quick list open.
  bool videoHiddenByList() const;
  QString errorText() const;
  QString videoKey() const;
  playback::VideoSurfaceSource* videoSource() const;
  QString aspectRatioMode() const;
  int channelCount() const;
  bool quickListVisible() const { return m_overlay.isOpen(LivePlayerOverlay::Layer::QuickList); }
  bool quickListPickerOpen() const { return m_quickList.pickerOpen(); }
  bool archivePanelVisible() const {
    return m_overlay.isOpen(LivePlayerOverlay::Layer::ArchivePanel);
  }
  bool catchupStopConfirmVisible() const {
    return m_overlay.isOpen(LivePlayerOverlay::Layer::StopConfirm);
  }
  bool catchupBarVisible() const { return m_catchup.barVisible(); }
  // Catch-up bar and questions
  CatchupControlsBar* catchupBar() const { return m_catchupBar.get(); }
  bool catchupBarShown() const;
  CatchupStopConfirmOverlay* catchupStopConfirm() const { return m_stopConfirm.get(); }
  CatchupPlaybackErrorOverlay* catchupError() const { return m_catchupError.get(); }
  bool catchupErrorShown() const { return catchupFailed(); }
  bool optionsVisible() const { return m_options.visible(); }
  bool audioOnly() const { return m_audioOnly; }
  bool guideEnabled() const;
  MobileFullscreenGestureLayer* gestureLayer() const { return m_gestures.get(); }
  bool gestureLayerEnabled() const;
  bool pullRevealEnabled() const;
  bool compactBackVisible() const;
  ui::SnackBar* snackBar() const { return m_snack.get(); }
  // Where the options menu and its sheets show.
  PlayerMenuContext menuContext() const;
  bool keysTakeInitialFocus() const;
  QString keysFocusLabel() const { return QStringLiteral("live_player_keys"); }
  bool exiting() const { return m_exiting; }
  bool suppressNextPop() const { return m_suppressNextPop; }
  bool hasStartedOnce() const { return m_hasStartedOnce; }
  const std::shared_ptr<playback::LivePlayerController>& controller() const { return m_controller; }
  // The cached guide of a channel the screen used lately; none when not cached.
  const std::vector<data::EpgEntry>* cachedGuide(std::int64_t streamId) const {
    return m_guides.find(streamId);
  }
  int routeBadgeRequests() const { return m_routeBadgeRequests; }
  PlayerEpgBar* epgBar() const { return m_epgBar.get(); }
  ui::TvSheetHost* sheetHost() const { return m_sheets.get(); }
  bool epgBarVisible() const;
  bool nowDetailsVisible() const;
  // The options menu's "Media Diagnostics".
  void setShowStats(bool on);
  bool showStats() const { return m_showStats; }
  bool statsVisible() const;
  playback::PlayerStatsSnapshot statsSnapshot() const;
  QStringList statsLines() const;
  QString statsEstimatedMark() const;

  // For the quick list's state while it is open (the tests set it directly).
  void setQuickListPickerOpen(bool open) { m_quickList.setPickerOpen(open); }
  std::optional<std::int64_t> quickListPreviewStreamId() const {
    return m_quickList.previewStreamId();
  }
  void setQuickListPreviewStreamId(std::optional<std::int64_t> id) {
    m_quickList.setPreviewStreamId(id);
  }

  // "Auto (fast start)", "Prefer HLS" or "Prefer TS".
  static QString streamPreferenceLabel(int preference);

 signals:
  void changed();
  // Focus to the player's key node ("live_player_keys").
  void focusKeysRequested();
  // Guide and archive panel: shown, hidden or made anew.
  void archivePanelChanged();
  // Quick channel list: shown, hidden or made anew for another category.
  void quickListPanelChanged();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  // The router's pop guard, once the container is there.
  void guardPops();
  void attach();
  void rebuild();
  // The guide bar follows the channel, the player's size and codec and what shows.
  void syncEpgBar();
  bool gone() const { return m_alive.watch().expired(); }
  // A timer of the screen's clock whose action runs only while the screen exists.
  std::shared_ptr<void> startTimer(Duration after, std::function<void()> action);
  void afterFrame(std::function<void()> action);
  std::int64_t nowMs() const { return m_runtime.nowMs(); }

  void onPlayerUpdate();
  void onChannelStarted(const data::LiveStream& stream);
  QCoro::Task<bool> onBackendFailover(std::string reason);
  void refreshVideoSource();
  // After the frame that follows a window change.
  void applyWindowChange();
  void popRoute();
  bool catchupFailed() const;
  // Catch-up bar and questions: the bar's inputs and the error overlay's text follow the
  // controller.
  void makeCatchupParts();
  void syncCatchupParts();

  // Long presses and keys.
  bool handleNormalKey(const ui::KeyStroke& stroke);
  void onOkReleased(const ui::KeyStroke& stroke, bool& consumed);
  void onBackReleased(const ui::KeyStroke& stroke, bool& consumed);
  void seekCatchup(Duration by);
  void commitCatchupScrub();
  void onPlayPause();
  void onNumberDue();

  // Every way to a channel passes here: a locked channel plays only once the gate grants it.
  QCoro::Task<bool> mayPlay(data::LiveStream stream);
  bool isLocked(const data::LiveStream& stream) const;
  QCoro::Task<void> readParentalConfig();

  // Warm-ups and prefetches.
  void warmIndexes();
  void prefetchPlayerEpgCache(data::LiveStream stream);
  void prefetchPlayerEpgNetwork(data::LiveStream stream);
  void scheduleEpgNetworkPrefetch(const data::LiveStream& stream);
  // The channel whose guide a started stream shows and prefetches: the list's, else its own.
  data::LiveStream guideLineChannel(const data::LiveStream& stream) const;
  bool hasGuideLine(std::int64_t streamId) const;

  // Guide and archive panel
  QCoro::Task<void> showArchiveEpgPanel();
  // The channel the panel shows: the current list stream, else the stream being played.
  std::optional<data::LiveStream> panelChannel() const;
  PlayerArchiveEpgOverlay::Inputs archivePanelInputs(const data::LiveStream& channel) const;
  // The panel follows its inputs: made for a new channel, else given the new inputs.
  void syncArchivePanel();
  void dropArchivePanel();
  // Quick channel list: the panel follows the list's state.
  LiveQuickList::Services quickListServices();
  void syncQuickListPanel();
  void dropQuickListPanel();
  // Closes the sheet or panel that offered the programme, then replays it within the list.
  void playCatchupFrom(const data::LiveStream& archiveStream, const data::EpgEntry& programme,
                       std::function<void()> closeOffer);
  std::function<std::int64_t()> epgNow() const;
  // A sheet's handle, set once it is open.
  using SheetSlot = std::shared_ptr<std::optional<ui::TvSheetHandle>>;
  // The replay action of a sheet: closes that sheet by its handle, then replays.
  std::function<void(const data::EpgEntry&)> sheetReplay(SheetSlot slot,
                                                         data::LiveStream archiveStream);

  support::state::ProviderContainer* m_container = nullptr;
  playback::ControllerRuntime m_runtime;
  std::function<void(std::function<void()>)> m_afterFrame;
  OneShotTimers m_timers;
  support::LifeToken m_alive;
  std::shared_ptr<support::router::Router> m_router;
  // The route's pop guard: refused pops come to popRefused.
  std::shared_ptr<void> m_popGuard;
  std::shared_ptr<catalogue::LiveRepository> m_repository;
  std::unique_ptr<LivePlayerKeyPresses> m_keys;

  std::shared_ptr<playback::LivePlayerController> m_controller;
  std::size_t m_controllerListener = 0;
  std::unique_ptr<playback::AppVideoSurfaceSource> m_videoSource;
  // The engine's playing changes of the player the surface shows.
  QMetaObject::Connection m_playingWatch;
  std::unique_ptr<playback::PlayerStatsMonitor> m_statsMonitor;
  const support::Clock* m_wallClock = &support::Clock::system();
  std::unique_ptr<PlayerEpgBar> m_epgBar;
  bool m_epgBarDetailsShown = false;  // the bar's details as `changed` last told them
  std::unique_ptr<ui::TvSheetHost> m_sheets = std::make_unique<ui::TvSheetHost>();
  std::unique_ptr<AppVideoSizeBinder> m_videoSize;
  std::pair<std::int64_t, std::int64_t> m_epgBarStreams{-1, -1};
  bool m_showStats = false;
  bool m_audioOnly = false;
  std::unique_ptr<MobileFullscreenGestureLayer> m_gestures;
  std::unique_ptr<ui::SnackBar> m_snack = std::make_unique<ui::SnackBar>();
  // The parts run on the screen's timers and redraw it.
  OneShotTimers partTimers() {
    return [this](Duration after, std::function<void()> action) {
      return startTimer(after, std::move(action));
    };
  }
  LivePlayerOverlay m_overlay{partTimers(), [this] { rebuild(); }};
  LiveChannelZapper m_zapper{partTimers(), [this] { onNumberDue(); }, [this] { rebuild(); }};
  LiveGuideCache m_guides;
  LiveQuickList m_quickList{quickListServices()};
  LivePlayerOptionsMenu m_options;
  LiveCatchupFlow m_catchup{partTimers(), [this] { rebuild(); }, [this] { return catchupMode(); }};
  std::shared_ptr<void> m_epgPrefetchTimer;
  bool m_exiting = false;
  bool m_suppressNextPop = false;
  bool m_playerLoading = false;
  bool m_hasStartedOnce = false;
  bool m_firstStartHandled = false;
  bool m_routeIndicatorShown = false;
  std::uint64_t m_routeIndicatorLoad = 0;
  int m_routeBadgeRequests = 0;
  std::optional<data::LiveStream> m_epgPrefetchStream;
  std::optional<data::ParentalConfig> m_parental;
  std::optional<std::string> m_listTitle;
  // The window's last size; none known yet: not compact.
  std::optional<std::pair<double, double>> m_window;

  // Guide and archive panel
  QPointer<PlayerArchiveEpgOverlay> m_archivePanel;
  std::int64_t m_archivePanelStream = -1;
  std::vector<support::state::Subscription> m_archivePanelWatches;
  bool m_archivePanelOpening = false;
  bool m_archivePanelSyncQueued = false;
  // Quick channel list
  QPointer<PlayerQuickListOverlay> m_quickListPanel;
  std::string m_quickListPanelCategory;
  std::vector<support::state::Subscription> m_quickListWatches;
  bool m_quickListSyncQueued = false;
  // Catch-up bar and questions
  const support::Clock* m_steadyClock = &support::Clock::steady();
  bool m_catchupErrorOpen = false;
  std::unique_ptr<CatchupStopConfirmOverlay> m_stopConfirm;
  std::unique_ptr<CatchupPlaybackErrorOverlay> m_catchupError;
  std::unique_ptr<CatchupControlsBar> m_catchupBar;
};

}  // namespace tarvio::live
