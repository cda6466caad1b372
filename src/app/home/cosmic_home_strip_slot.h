#pragma once

#include <optional>

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "home/home_focus_coordinator.h"
#include "home/home_focus_lane.h"

namespace tarvio::home {

// The box around one lane of the cinematic home's list: it is the lane's strip anchor with the
// coordinator while it exists, moving its entry when the lane or the coordinator changes, and
// leaving only an entry that is still its own.
class CosmicHomeStripSlot : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int lane READ laneValue WRITE setLaneValue NOTIFY laneChanged)
  Q_PROPERTY(tarvio::home::HomeFocusCoordinator* coordinator READ coordinator WRITE setCoordinator
                 NOTIFY coordinatorChanged)

 public:
  explicit CosmicHomeStripSlot(QQuickItem* parent = nullptr);
  ~CosmicHomeStripSlot() override;

  std::optional<HomeFocusLane> lane() const { return m_lane; }
  void setLane(std::optional<HomeFocusLane> lane);
  HomeFocusCoordinator* coordinator() const { return m_coordinator; }
  void setCoordinator(HomeFocusCoordinator* coordinator);

 signals:
  void laneChanged();
  void coordinatorChanged();

 private:
  int laneValue() const { return m_lane ? static_cast<int>(*m_lane) : -1; }
  void setLaneValue(int lane) { setLane(homeFocusLaneFromInt(lane)); }
  void leave();
  void enter();

  std::optional<HomeFocusLane> m_lane;
  QPointer<HomeFocusCoordinator> m_coordinator;
};

}  // namespace tarvio::home
