#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QSizeF>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "data/options/app_ui_language.h"
#include "home/cosmic_home_content.h"
#include "home/cosmic_home_lane_slot.h"
#include "home/home_focus_lane.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"

namespace tarvio::support {
class Clock;
}
namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::home {

class HomeFocusCoordinator;

// The rules of the cinematic home: which lanes it shows and in what order, the one visible lane's
// slot height and the hero height that fills the rest, the gutter label, the list offset of a
// lane, the focus hooks the coordinator calls, and the idle dock that folds the last-activity lane
// away after a countdown. The countdown reads "now" from the clock on each 1 s tick, so a late
// tick cannot stretch it. While it lives it holds the side rail's enter and leave hooks.
class CosmicHomeViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int layoutLane READ layoutLaneValue NOTIFY changed)
  Q_PROPERTY(qreal slotHeight READ layoutSlotHeight NOTIFY changed)
  Q_PROPERTY(qreal heroHeight READ heroHeight NOTIFY changed)
  Q_PROPERTY(qreal paddingLeft READ paddingLeft NOTIFY changed)
  Q_PROPERTY(qreal paddingTop READ paddingTop NOTIFY changed)
  Q_PROPERTY(qreal paddingRight READ paddingRight NOTIFY changed)
  Q_PROPERTY(QString gutterLabel READ gutterLabel NOTIFY changed)
  Q_PROPERTY(bool gutterIsLive READ gutterIsLive NOTIFY changed)
  Q_PROPERTY(bool gutterIsGenre READ gutterIsGenre NOTIFY changed)
  Q_PROPERTY(int idleDockSec READ idleDockSecValue NOTIFY changed)
  Q_PROPERTY(bool lastActivityCollapsed READ lastActivityCollapsed NOTIFY changed)
  // What the view binds: the window (its size pads the lanes, its next frame paces the scroll
  // jumps), the view's own height and the home's focus coordinator, whose four hooks it installs.
  Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY collaboratorsChanged)
  Q_PROPERTY(QSizeF windowSize READ windowSize WRITE setWindowSize NOTIFY changed)
  Q_PROPERTY(qreal viewHeight READ viewHeight WRITE setViewHeight NOTIFY changed)
  Q_PROPERTY(tarvio::home::HomeFocusCoordinator* coordinator READ coordinator WRITE setCoordinator
                 NOTIFY collaboratorsChanged)
  // Every lane the list can hold, in the list's order, each with whether it shows and where its
  // focus goes (CosmicHomeLaneSlot).
  Q_PROPERTY(tarvio::ui::RecordListModelBase* laneSlots READ laneSlotsModel CONSTANT)

 public:
  static constexpr double kLiveSlot = 128;
  static constexpr double kLastActivitySlot = 222;
  static constexpr double kContinueMoviesSlot = 194;
  static constexpr double kStripSlot = 234;
  static constexpr double kHeroMin = 140;
  static constexpr double kHeroGap = 6;
  static constexpr double kPadLeft = 0.028;
  static constexpr double kPadTop = 0.028;
  static constexpr double kPadRight = 0.018;
  static constexpr int kIdleDockMinSec = 5;
  static constexpr int kIdleDockMaxSec = 60;
  static constexpr int kIdleDockDefaultSec = 10;
  static constexpr int kTickMs = 1000;
  // Jumps smaller than this are left alone.
  static constexpr double kScrollSlackPx = 0.5;
  static constexpr int kRecentlyAddedShown = 12;

  // On the steady clock.
  explicit CosmicHomeViewModel(QObject* parent = nullptr);
  explicit CosmicHomeViewModel(const support::Clock& clock, QObject* parent = nullptr);
  ~CosmicHomeViewModel() override;

  void setContent(const CosmicHomeContent& content);
  const CosmicHomeContent& content() const { return m_content; }
  // The experience settings: the idle dock's switch and its seconds (clamped to 5 … 60).
  void setIdleDock(bool enabled, std::int64_t seconds);
  // Follows the idle dock of the stored experience settings from now on.
  void bindSettings(support::state::ProviderContainer& container);
  void setLanguage(data::AppUiLanguage language);
  QSizeF windowSize() const { return m_window; }
  void setWindowSize(const QSizeF& size);
  qreal viewHeight() const { return m_viewHeight; }
  void setViewHeight(qreal height);

  HomeFocusCoordinator* coordinator() const;
  // Installs the four hooks on `coordinator`, clearing them on the one before.
  void setCoordinator(HomeFocusCoordinator* coordinator);
  // The steps "after the frame" wait for its next frame (without one, for the event loop).
  QQuickWindow* window() const { return m_frameWindow; }
  void setWindow(QQuickWindow* window);

  const std::vector<HomeFocusLane>& laneOrder() const { return m_order; }
  std::optional<HomeFocusLane> laneAbove(HomeFocusLane lane) const;
  std::optional<HomeFocusLane> laneBelow(HomeFocusLane lane) const;
  // The lanes a last-activity or continue-movies strip moves to.
  std::optional<HomeFocusLane> focusLaneAbove(HomeFocusLane lane) const;
  std::optional<HomeFocusLane> focusLaneBelow(HomeFocusLane lane) const;
  static double slotHeight(HomeFocusLane lane);
  HomeFocusLane layoutLane() const;
  std::optional<HomeFocusLane> focusedLane() const { return m_focusedLane; }
  double layoutSlotHeight() const { return slotHeight(layoutLane()); }
  double heroHeight() const;
  double paddingLeft() const { return m_window.width() * kPadLeft; }
  double paddingTop() const { return m_window.height() * kPadTop; }
  double paddingRight() const { return m_window.width() * kPadRight; }
  QString gutterLabel() const { return gutterLabelFor(layoutLane()); }
  QString gutterLabelFor(HomeFocusLane lane) const;
  bool gutterIsLive() const { return layoutLane() == HomeFocusLane::topChannels; }
  bool gutterIsGenre() const { return isGenreBrowseLane(layoutLane()); }
  // The items a lane's strip shows (the recently added lanes show their first 12).
  int itemCount(HomeFocusLane lane) const;
  // The top lanes show a placeholder tile while they have nothing.
  bool showsPlaceholder(HomeFocusLane lane) const;
  // The strip that takes the first focus: the live lane, or recently added movies without it.
  bool autofocusFirst(HomeFocusLane lane) const;
  // The sum of the slots above the lane, clamped to 0 … maxExtent; none for an absent lane.
  std::optional<double> scrollOffsetForLane(HomeFocusLane lane, double maxExtent) const;
  // Where the list jumps from `current` to show the lane; none when it stays.
  std::optional<double> scrollJumpFor(HomeFocusLane lane, double current, double maxExtent) const;

  // Seconds shown on the last-activity strip; none while no countdown runs.
  std::optional<int> idleDockSec() const { return m_countdown; }
  bool countdownRunning() const { return m_ticker.isActive(); }
  bool lastActivityCollapsed() const { return m_collapsed; }
  bool lastActivityRevealed() const { return m_revealed; }

  // The coordinator's hooks.
  void onLaneFocused(HomeFocusLane lane);
  void onDockRefocus(HomeFocusLane lane);
  bool handleFocusDown(HomeFocusLane lane, std::optional<HomeFocusLane> requestedBelow);
  bool prepareFocusLane(HomeFocusLane lane);

  // One tick of the idle dock (the 1 s timer's).
  void tick();

  static std::vector<HomeFocusLane> slotLanes();
  const std::vector<CosmicHomeLaneSlot>& laneSlots() const { return m_slots.rows(); }
  ui::RecordListModelBase* laneSlotsModel() { return &m_slots; }
  // -1 when it stays.
  Q_INVOKABLE qreal scrollJumpValue(int lane, qreal current, qreal maxExtent) const;

 signals:
  void changed();
  void collaboratorsChanged();
  // The list should jump to show the lane (scrollJumpFor); sent now and once more after the next
  // frame, when the list has laid out the lanes a change added.
  void syncScrollRequested(int lane);
  // The hero's part: a dock lane took focus (pause a movie or series preview), a browse lane
  // took it (drop the live preview).
  void dockFocused(int lane);
  void browseLaneFocused();
  // The side rail took the focus (the hero keeps a live preview playing) or gave it back.
  void sidebarEntered();
  void sidebarLeft();
  // The top content is empty after being absent or empty: refresh it from the network.
  void topContentRefreshWanted();

 private:
  void recompute();
  void setFocusedLane(HomeFocusLane lane);
  void startCountdown();
  void cancelCountdown();
  void collapseLastActivity();
  void revealLastActivity();
  bool idleDockActive() const;
  bool coordinatorHas(HomeFocusLane lane) const;
  void focusThroughCoordinator(HomeFocusLane lane);
  std::optional<HomeFocusLane> neighbour(HomeFocusLane lane, int step) const;
  bool inOrder(HomeFocusLane lane) const;
  // The genre row of a genre lane; null for other lanes and rows that do not exist.
  const CosmicHomeContent::GenreRow* genreRowOf(HomeFocusLane lane) const;
  void afterFrame(std::function<void()> step);
  void syncScrollTo(HomeFocusLane lane);
  std::vector<CosmicHomeLaneSlot> buildSlots() const;
  int layoutLaneValue() const { return static_cast<int>(layoutLane()); }
  int idleDockSecValue() const { return m_countdown.value_or(-1); }

  const support::Clock& m_clock;
  // Our mark on the shell's side-rail hooks.
  std::uint64_t m_sidebarOwner;
  CosmicHomeContent m_content;
  bool m_idleDockEnabled = true;
  int m_idleDockSeconds = kIdleDockDefaultSec;
  data::AppUiLanguage m_language = data::AppUiLanguage::romanian;
  QSizeF m_window;
  double m_viewHeight = 0;
  QPointer<HomeFocusCoordinator> m_coordinator;
  QPointer<QQuickWindow> m_frameWindow;

  std::vector<HomeFocusLane> m_order;
  std::optional<HomeFocusLane> m_focusedLane;
  bool m_collapsed = false;
  bool m_revealed = false;
  std::optional<int> m_countdown;
  int m_countdownFrom = 0;
  std::int64_t m_countdownStartMs = 0;
  QTimer m_ticker;
  support::state::Subscription m_settingsSub;
  // Asked once while the top content stays empty, so empty answers cannot loop.
  bool m_topRefreshAsked = false;
  ui::RecordListModel<CosmicHomeLaneSlot> m_slots;
};

}  // namespace tarvio::home
