#pragma once

#include <QObject>
#include <QString>

namespace tarvio::vod {

// One row of the player's landscape play-list panel: the item's name, its index in the play
// list and whether it is the one playing.
struct LandscapeBrowseRow {
  Q_GADGET
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(int itemIndex MEMBER itemIndex)
  Q_PROPERTY(bool current MEMBER current)

 public:
  QString label;
  int itemIndex = 0;
  bool current = false;

  bool operator==(const LandscapeBrowseRow&) const = default;
};

}  // namespace tarvio::vod
