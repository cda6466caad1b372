import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Offline 1.0

// The saved badge while the account's completed downloads hold the episode id; else nothing.
OfflineSavedBadge {
  id: badge
  property ServiceScope services
  property double contentId: 0
  property OfflineSavedBadgeViewModel model: OfflineSavedBadgeViewModel {
    services: badge.services
    episode: true
    contentId: badge.contentId
  }
  accent: model.accent
  visible: model.shown
}
