#pragma once

#include <QObject>

#include "home/home_focus_lane.h"

namespace tarvio::home {

// One box of the cinematic home's lane list: every lane the list can hold has one, shown or
// not, so a change of the order updates the boxes in place and never rebuilds the lanes that
// stay. The lanes above and below are -1 for none.
struct CosmicHomeLaneSlot {
  Q_GADGET
  Q_PROPERTY(tarvio::home::HomeFocusLane laneId MEMBER laneId)
  Q_PROPERTY(bool shown MEMBER shown)
  Q_PROPERTY(double slotHeight MEMBER slotHeight)
  Q_PROPERTY(bool autofocusFirst MEMBER autofocusFirst)
  Q_PROPERTY(int focusLaneAbove MEMBER focusLaneAbove)
  Q_PROPERTY(int focusLaneBelow MEMBER focusLaneBelow)

 public:
  HomeFocusLane laneId = HomeFocusLane::heroContinue;
  bool shown = false;
  double slotHeight = 0;
  bool autofocusFirst = false;
  int focusLaneAbove = -1;
  int focusLaneBelow = -1;

  friend bool operator==(const CosmicHomeLaneSlot&, const CosmicHomeLaneSlot&) = default;
};

}  // namespace tarvio::home
