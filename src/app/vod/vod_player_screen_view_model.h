#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroFwd>

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/records/intro_window.h"
#include "data/records/series_episode.h"
#include "frame/common/scoped_view_model.h"
#include "frame/playback/vod_playback_session.h"
#include "live/live_frames.h"
#include "live/mobile_fullscreen_gesture_layer.h"
#include "live/player_menu_context.h"
#include "live/player_option_item.h"
#include "live/player_quick_list_overlay.h"
#include "playback/controllers/controller_runtime.h"
#include "playback/controllers/vod_player_controller.h"
#include "playback/surfaces/video_surface_source.h"
#include "support/coro/life_token.h"
#include "ui/controls/snack_bar.h"
#include "ui/controls/tv_sheet_host.h"
#include "ui/keys/key_phase_tracker.h"
#include "vod/mobile_landscape_browse_panel.h"
#include "vod/vod_controls.h"

namespace tarvio::support::state {
class ProviderContainer;
}
namespace tarvio::support::router {
class Router;
}
namespace tarvio::playback {
class AppVideoSurfaceSource;
class PlayerStatsMonitor;
}  // namespace tarvio::playback

namespace tarvio::vod {

// The view model of the full-screen movie and episode player ("/vod-player"): plays the
// session's item through one VodPlayerController, shows and hides the overlay, runs the Back
// chain and the one exit, counts down to the next episode and switches to it. Every step after
// a wait goes on only while the screen exists; waits, timers and "now" come from the
// controllers' runtime. UI thread only.
class VodPlayerScreenViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(
      tarvio::vod::VodPlayerScreenViewModel::VideoLayer videoState READ videoState NOTIFY changed)
  Q_PROPERTY(tarvio::playback::VideoSurfaceSource* videoSource READ videoSource NOTIFY changed)
  Q_PROPERTY(int videoKey READ videoKey NOTIFY changed)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(bool starting READ starting NOTIFY changed)
  Q_PROPERTY(bool ready READ ready NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool audioOnly READ audioOnly NOTIFY changed)
  Q_PROPERTY(bool overlayVisible READ overlayVisible NOTIFY changed)
  // The controls show while the overlay does and no countdown runs.
  Q_PROPERTY(bool controlsShown READ controlsShown NOTIFY changed)
  Q_PROPERTY(bool countdownActive READ countdownActive NOTIFY changed)
  Q_PROPERTY(int countdownSeconds READ countdownSeconds NOTIFY changed)
  // "Next Episode": at most two minutes left of an episode that has a next one.
  Q_PROPERTY(bool nextEpisodeButtonShown READ nextEpisodeButtonShown NOTIFY changed)
  Q_PROPERTY(bool hasPreviousItem READ hasPreviousItem NOTIFY changed)
  // The top row's previous and next: in series order or in the play list.
  Q_PROPERTY(bool canPlayPreviousItem READ canPlayPreviousItem NOTIFY changed)
  Q_PROPERTY(bool canPlayNextItem READ canPlayNextItem NOTIFY changed)
  Q_PROPERTY(bool episodeSession READ episodeSession NOTIFY changed)
  // The controller's speed as "1.0x", "1.25x".
  Q_PROPERTY(QString speedLabel READ speedLabel NOTIFY changed)
  Q_PROPERTY(bool skipIntroShown READ skipIntroShown NOTIFY changed)
  Q_PROPERTY(bool quickListOpen READ quickListOpen NOTIFY changed)
  // The overlay's controls scope or one of its controls holds the focus (the view says so).
  Q_PROPERTY(
      bool controlsHaveFocus READ controlsHaveFocus WRITE setControlsHaveFocus NOTIFY changed)
  // The view's size, for the compact layout and its gestures.
  // One panel per opening: a closed panel's late focus claims die with it.
  Q_PROPERTY(
      tarvio::live::PlayerQuickListOverlay* quickListPanel READ quickListPanel NOTIFY changed)
  Q_PROPERTY(tarvio::live::MobileFullscreenGestureLayer* gestureLayer READ gestureLayer CONSTANT)
  Q_PROPERTY(tarvio::ui::TvSheetHost* sheetHost READ sheetHost CONSTANT)
  Q_PROPERTY(tarvio::ui::SnackBar* snackBar READ snackBar CONSTANT)
  Q_PROPERTY(double viewWidth READ viewWidth WRITE setViewWidth NOTIFY changed)
  Q_PROPERTY(double viewHeight READ viewHeight WRITE setViewHeight NOTIFY changed)
  Q_PROPERTY(bool compact READ compact NOTIFY changed)
  Q_PROPERTY(bool touchLayerEnabled READ touchLayerEnabled NOTIFY changed)
  Q_PROPERTY(bool pullRevealEnabled READ pullRevealEnabled NOTIFY changed)
  Q_PROPERTY(bool swipeEnabled READ swipeEnabled NOTIFY changed)
  Q_PROPERTY(bool landscapeBrowseOpen READ landscapeBrowseOpen NOTIFY changed)
  Q_PROPERTY(tarvio::vod::VodControls* controls READ controls CONSTANT)
  Q_PROPERTY(tarvio::vod::MobileLandscapeBrowsePanel* landscapePanel READ landscapePanel CONSTANT)
  Q_PROPERTY(QString controlsFocusLabel READ controlsFocusLabel CONSTANT)
  Q_PROPERTY(QString playPauseFocusLabel READ playPauseFocusLabel CONSTANT)
  Q_PROPERTY(QString rootFocusLabel READ rootFocusLabel CONSTANT)
  Q_PROPERTY(QString autoNextPlayFocusLabel READ autoNextPlayFocusLabel CONSTANT)

 public:
  // Black until the player is ready, then the picture (or the audio-only icon); the spinner
  // while loading; the error text.
  enum class VideoLayer { Black, Video, AudioOnly, Spinner, Error };
  Q_ENUM(VideoLayer)

  using Duration = std::chrono::milliseconds;
  static constexpr Duration kStartWait{200};
  static constexpr Duration kExitStopLimit{2000};
  static constexpr Duration kRestartStopLimit{3000};
  static constexpr Duration kBackDebounce{280};
  static constexpr Duration kCountdownTick{1000};
  // The statistics' pace: the position, the progress text and the auto-next test follow it.
  static constexpr Duration kRefreshTick{500};
  static constexpr int kCountdownStart = 10;
  static constexpr std::int64_t kAutoNextWindowMs = 15000;
  static constexpr std::int64_t kNextEpisodeButtonMs = 120000;
  // OK released sooner after the screen opened is taken for the press that opened it.
  static constexpr Duration kOkGuard{900};
  static constexpr double kCompactWidth = 900;
  static constexpr double kSwipeVelocity = 80;
  // The speeds the speed button cycles through.
  static constexpr double kSpeeds[] = {0.5, 1.0, 1.25, 1.5, 2.0};

  struct Options {
    // The controller's players, waits and clock; the screen's own timers run on the same waits
    // and clock, so a manual timeline drives them all.
    playback::ControllerRuntime runtime;
    // Work for after the next frame; empty: the next turn of the event loop.
    std::function<void(std::function<void()>)> afterFrame;
    // How often the controller saves the position (tests on real timers shorten it).
    std::chrono::milliseconds progressInterval = playback::VodPlayerController::kProgressInterval;
    // How long one try may wait for its media to open (tests of a hung start shorten it).
    std::chrono::milliseconds startTimeout = playback::VodPlayerController::kStartTimeout;
  };

  // QML: the frame's container and the standard runtime (or what a test set below).
  explicit VodPlayerScreenViewModel(QObject* parent = nullptr);
  // Tests give the screens QML makes their players and timeline; empty: the standard ones.
  static void setOptionsForTesting(std::function<Options()> make);
  VodPlayerScreenViewModel(support::state::ProviderContainer& container, Options options,
                           QObject* parent = nullptr);
  // Timers stop; the controller's stop is handed to the playback gate and it is disposed after.
  ~VodPlayerScreenViewModel() override;

  // After the first frame: the start of playback.
  Q_INVOKABLE void start();
  QCoro::Task<void> startPlayback();

  // A key of the player (QKeyEvent key and modifiers): Back keys run the Back chain, the others
  // reveal the overlay. True when used.
  Q_INVOKABLE bool handleKey(int key, int modifiers);
  // A key event of the screen's root or of the overlay's controls scope (QKeyEvent type, key,
  // modifiers, auto-repeat): as press, repeat or release through the key layer. True when used.
  Q_INVOKABLE bool keyEvent(bool press, int key, int modifiers, bool autoRepeat);
  bool handleStroke(const ui::KeyStroke& stroke);
  // A click on the picture.
  Q_INVOKABLE void revealOverlay();
  Q_INVOKABLE void back();
  Q_INVOKABLE void exit();
  Q_INVOKABLE void cancelAutoNext();
  Q_INVOKABLE void playNext();
  Q_INVOKABLE void playPrevious();
  Q_INVOKABLE void openLandscapeBrowse();
  Q_INVOKABLE void closeLandscapeBrowse();
  Q_INVOKABLE void selectListItem(int index);
  Q_INVOKABLE void playNextItemNow();
  Q_INVOKABLE void playPreviousItemNow();
  Q_INVOKABLE void cycleSpeedNow();
  Q_INVOKABLE void skipIntroNow();
  Q_INVOKABLE void skipCreditsNow();
  Q_INVOKABLE void toggleAudioOnly() { setAudioOnly(!m_audioOnly); }
  Q_INVOKABLE void openQuickList();
  Q_INVOKABLE void showPlayerOptions();
  // The top row's "Audio" and "Subtitrări".
  Q_INVOKABLE void showAudioTracks();
  Q_INVOKABLE void showSubtitleTracks();
  // The end of a horizontal drag, its velocity in logical pixels per second.
  Q_INVOKABLE void swipeEnded(double velocity);

  QCoro::Task<void> handlePlayerBack();
  QCoro::Task<void> exitPlayback();
  QCoro::Task<void> playNextEpisode();
  QCoro::Task<void> playPreviousEpisode();
  QCoro::Task<void> playNextItem();
  QCoro::Task<void> playNextInBrowse();
  QCoro::Task<void> playPreviousItem();
  QCoro::Task<void> playPreviousInBrowse();
  QCoro::Task<void> seekRelative(int seconds);
  QCoro::Task<void> cycleSpeed();
  QCoro::Task<void> skipIntro();
  QCoro::Task<void> skipCredits();
  QCoro::Task<void> restartVodPlaybackAfterSessionChange();
  QCoro::Task<void> onQuickListSelected(int index);
  QCoro::Task<void> loadIntroWindow(data::SeriesEpisode episode);
  void closeQuickList();
  void checkAutoNext();

  // "59:59" under an hour, "1:05:09" from one hour on.
  static QString format(Duration duration);

  VideoLayer videoState() const;
  playback::VideoSurfaceSource* videoSource() const;
  int videoKey() const { return m_videoKey; }
  QString errorText() const;
  QString title() const;
  bool starting() const { return m_starting; }
  bool ready() const;
  bool loading() const;
  bool audioOnly() const { return m_audioOnly; }
  void setAudioOnly(bool on);
  bool overlayVisible() const { return m_overlayVisible; }
  bool controlsShown() const { return m_overlayVisible && !m_countdownActive; }
  bool countdownActive() const { return m_countdownActive; }
  int countdownSeconds() const { return m_countdownSeconds; }
  bool nextEpisodeButtonShown() const;
  bool hasPreviousItem() const;
  bool canPlayPreviousItem() const;
  bool canPlayNextItem() const;
  bool episodeSession() const;
  QString speedLabel() const;
  bool skipIntroShown() const;
  bool quickListOpen() const { return m_quickListOpen; }
  bool controlsHaveFocus() const { return m_controlsHaveFocus; }
  void setControlsHaveFocus(bool focused);
  double viewWidth() const { return m_viewWidth; }
  void setViewWidth(double width);
  double viewHeight() const { return m_viewHeight; }
  void setViewHeight(double height);
  bool compact() const { return m_viewWidth < kCompactWidth; }
  live::PlayerQuickListOverlay* quickListPanel() const { return m_quickListPanel.data(); }
  live::MobileFullscreenGestureLayer* gestureLayer() const { return m_gestures.get(); }
  ui::TvSheetHost* sheetHost() const { return m_sheets.get(); }
  ui::SnackBar* snackBar() const { return m_snack.get(); }
  // The options panel's entries as it would open now.
  std::vector<live::PlayerOptionItem> playerOptionItems();
  bool touchLayerEnabled() const;
  bool pullRevealEnabled() const;
  bool swipeEnabled() const;
  bool landscapeBrowseOpen() const { return m_landscapeBrowseOpen; }
  bool exiting() const { return m_exiting; }
  const std::optional<data::IntroWindow>& introWindow() const { return m_introWindow; }
  bool introSkipped() const { return m_introSkipped; }
  std::int64_t openedAtMs() const { return m_openedAtMs; }
  const std::shared_ptr<playback::VodPlayerController>& controller() const { return m_controller; }
  VodControls* controls() const { return m_controls.get(); }
  MobileLandscapeBrowsePanel* landscapePanel() const { return m_landscapePanel.get(); }
  int routeBadgeRequests() const { return m_routeBadgeRequests; }

  static QString controlsFocusLabel() { return QStringLiteral("vodControls"); }
  static QString playPauseFocusLabel() { return QStringLiteral("vodPlayPause"); }
  static QString rootFocusLabel() { return QStringLiteral("vodRoot"); }
  static QString autoNextPlayFocusLabel() { return QStringLiteral("vodAutoNextPlay"); }

 signals:
  void changed();
  // After the next frame, with the overlay shown and no countdown: focus to play/pause (or the
  // controls' scope).
  void focusControlsRequested();
  // The countdown began: focus to its "play now" button.
  void focusAutoNextRequested();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  void guardPops();
  void rebuild();
  bool gone() const { return m_alive.watch().expired(); }
  std::shared_ptr<void> startTimer(Duration after, std::function<void()> action);
  void afterFrame(std::function<void()> action);
  std::optional<frame::VodPlaybackSession> session() const;

  void onPlayerUpdate();
  void focusPlayerControlsSoon();
  void hideOverlay();
  void scheduleRefresh();
  void refreshTick();
  void onCountdownTick();
  void popRoute();
  void dropQuickListPanel();
  void refreshVideoSource();
  void syncControls();
  // Takes the controller and its monitor off the screen; the caller stops the controller.
  std::shared_ptr<playback::VodPlayerController> detachController();
  QCoro::Task<void> seekToPosition(Duration target);
  QCoro::Task<void> togglePlayPause();
  bool touchGesturesEnabled() const;
  live::PlayerMenuContext menuContext() const;
  // A text of the stream shown or logged, without the account's user name and password.
  QString withoutCredentials(const QString& text) const;
  QCoro::Task<void> showPlayerOptionsPanel();
  int playlistSize() const;

  support::state::ProviderContainer* m_container = nullptr;
  playback::ControllerRuntime m_runtime;
  std::function<void(std::function<void()>)> m_afterFrame;
  std::chrono::milliseconds m_progressInterval = playback::VodPlayerController::kProgressInterval;
  std::chrono::milliseconds m_startTimeout = playback::VodPlayerController::kStartTimeout;
  live::OneShotTimers m_timers;
  support::LifeToken m_alive;
  std::shared_ptr<support::router::Router> m_router;
  std::shared_ptr<void> m_popGuard;

  std::shared_ptr<playback::VodPlayerController> m_controller;
  QMetaObject::Connection m_controllerListener;
  std::unique_ptr<playback::PlayerStatsMonitor> m_statsMonitor;
  std::unique_ptr<playback::AppVideoSurfaceSource> m_videoSource;
  int m_videoKey = 0;
  std::unique_ptr<VodControls> m_controls;
  std::unique_ptr<MobileLandscapeBrowsePanel> m_landscapePanel;
  QPointer<live::PlayerQuickListOverlay> m_quickListPanel;
  std::unique_ptr<live::MobileFullscreenGestureLayer> m_gestures;

  bool m_overlayVisible = true;
  bool m_audioOnly = false;
  std::shared_ptr<void> m_autoNextTimer;
  std::shared_ptr<void> m_overlayTimer;
  std::shared_ptr<void> m_refreshTimer;
  int m_countdownSeconds = kCountdownStart;
  bool m_countdownActive = false;
  // Cancelled by the viewer: the periodic reading starts no new countdown.
  bool m_autoNextDismissed = false;
  bool m_quickListOpen = false;
  bool m_landscapeBrowseOpen = false;
  std::int64_t m_openedAtMs = 0;
  bool m_starting = true;
  std::optional<data::IntroWindow> m_introWindow;
  bool m_introSkipped = false;
  bool m_exiting = false;
  std::optional<std::int64_t> m_lastAcceptedBackMs;
  bool m_routeIndicatorShown = false;
  int m_routeBadgeRequests = 0;
  bool m_controlsHaveFocus = false;
  double m_viewWidth = 1280;
  double m_viewHeight = 720;
  std::shared_ptr<void> m_keyReleaseTimer;
  std::unique_ptr<ui::KeyPhaseTracker> m_keys;
  std::unique_ptr<ui::TvSheetHost> m_sheets = std::make_unique<ui::TvSheetHost>();
  std::unique_ptr<ui::SnackBar> m_snack = std::make_unique<ui::SnackBar>();
  bool m_optionsOpen = false;
};

}  // namespace tarvio::vod
