#pragma once

#include <functional>
#include <map>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "home/home_focus_lane.h"

namespace tarvio::home {

// What the cinematic home plugs into the coordinator while it is shown; an empty hook leaves the
// coordinator's own rule in place.
struct HomeFocusHooks {
  std::function<void(HomeFocusLane)> onLaneFocused;
  std::function<void(HomeFocusLane)> onCosmicDockRefocus;
  // True when the home handled the move itself.
  std::function<bool(HomeFocusLane lane, std::optional<HomeFocusLane> requestedBelow)>
      onCosmicFocusDown;
  // True when the home took the move over.
  std::function<bool(HomeFocusLane)> onPrepareFocusLane;
};

// Knows which home lanes are on screen (one entry item per lane, and in the cinematic home one
// slot per lane in the vertical list) and moves focus up and down between them in the lanes'
// declaration order. One per home route. QML passes lanes as HomeFocusLane values.
class HomeFocusCoordinator : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool cosmicMode READ cosmicMode WRITE setCosmicMode NOTIFY cosmicModeChanged)
  Q_PROPERTY(int lastLane READ lastLaneValue NOTIFY lastLaneChanged)

 public:
  // Vertical reveal alignments of focusLane.
  static constexpr double kCosmicAlignment = 0.16;
  static constexpr double kClassicAlignment = 0.92;
  static constexpr double kClassicGenreAlignment = 1.0;

  explicit HomeFocusCoordinator(QObject* parent = nullptr);

  bool cosmicMode() const { return m_cosmicMode; }
  void setCosmicMode(bool cosmic);
  std::optional<HomeFocusLane> lastLane() const { return m_lastLane; }

  void setHooks(HomeFocusHooks hooks) { m_hooks = std::move(hooks); }
  void clearHooks() { m_hooks = {}; }

  void registerNode(HomeFocusLane lane, QQuickItem* node);
  // Only while `node` is still the registered one.
  void unregisterNode(HomeFocusLane lane, const QQuickItem* node);
  void registerStripAnchor(HomeFocusLane lane, QQuickItem* slot);
  void unregisterStripAnchor(HomeFocusLane lane, const QQuickItem* slot);
  bool hasLane(HomeFocusLane lane) const;
  QQuickItem* nodeOf(HomeFocusLane lane) const;
  QQuickItem* stripAnchorOf(HomeFocusLane lane) const;

  void rememberLane(HomeFocusLane lane);
  void focusLane(HomeFocusLane lane);
  void revealStripForLane(HomeFocusLane lane, std::optional<HomeFocusLane> fromLane = {});
  void focusFirstVisibleLane();
  void focusLastOrFirst();
  std::optional<HomeFocusLane> laneAbove(HomeFocusLane lane) const;
  std::optional<HomeFocusLane> laneBelow(HomeFocusLane lane) const;
  void focusUpFrom(HomeFocusLane lane, const std::function<void()>& onTopReached);
  void focusDownFrom(HomeFocusLane lane);
  bool tryFocusDown(HomeFocusLane lane, std::optional<HomeFocusLane> requestedBelow = {});
  void notifyCosmicDockRefocus(HomeFocusLane lane);

  // The same for QML (lanes as HomeFocusLane values, -1 for none).
  Q_INVOKABLE void registerLane(int lane, QQuickItem* node);
  Q_INVOKABLE void unregisterLane(int lane, QQuickItem* node);
  Q_INVOKABLE void registerAnchor(int lane, QQuickItem* slot);
  Q_INVOKABLE void unregisterAnchor(int lane, QQuickItem* slot);
  Q_INVOKABLE bool hasLaneValue(int lane) const;
  Q_INVOKABLE void remember(int lane);
  Q_INVOKABLE void focusLaneValue(int lane);
  Q_INVOKABLE void focusDownValue(int lane, int requestedBelow = -1);
  Q_INVOKABLE void focusLastOrFirstLane() { focusLastOrFirst(); }
  Q_INVOKABLE void focusFirstLane() { focusFirstVisibleLane(); }
  // Up from `lane`; true when there was a lane above (else the caller runs its top action).
  Q_INVOKABLE bool focusUpValue(int lane);

 signals:
  void cosmicModeChanged();
  void lastLaneChanged();

 private:
  int lastLaneValue() const { return m_lastLane ? static_cast<int>(*m_lastLane) : -1; }

  std::map<HomeFocusLane, QPointer<QQuickItem>> m_nodes;
  std::map<HomeFocusLane, QPointer<QQuickItem>> m_stripAnchors;
  bool m_cosmicMode = false;
  std::optional<HomeFocusLane> m_lastLane;
  HomeFocusHooks m_hooks;
};

}  // namespace tarvio::home
