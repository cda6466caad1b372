/*
 * Keeps one box entered as a lane's strip anchor by taking the old entry out and putting a new one
 * in whenever half of the key changes; with either half unset there is no entry.
 */
#include "home/cosmic_home_strip_slot.h"

#include "home/home_focus_coordinator.h"

namespace tarvio::home {

CosmicHomeStripSlot::CosmicHomeStripSlot(QQuickItem* parent) : QQuickItem(parent) {}

CosmicHomeStripSlot::~CosmicHomeStripSlot() { leave(); }

void CosmicHomeStripSlot::setLane(std::optional<HomeFocusLane> lane) {
  if (m_lane == lane) return;
  // Must precede the assignment: leave() finds the entry by the old lane.
  leave();
  m_lane = lane;
  enter();
  emit laneChanged();
}

void CosmicHomeStripSlot::setCoordinator(HomeFocusCoordinator* coordinator) {
  if (m_coordinator == coordinator) return;
  leave();
  m_coordinator = coordinator;
  enter();
  emit coordinatorChanged();
}

void CosmicHomeStripSlot::leave() {
  if (m_coordinator && m_lane) m_coordinator->unregisterStripAnchor(*m_lane, this);
}

void CosmicHomeStripSlot::enter() {
  if (m_coordinator && m_lane) m_coordinator->registerStripAnchor(*m_lane, this);
}

}  // namespace tarvio::home
