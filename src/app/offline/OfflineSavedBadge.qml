import QtQuick 2.15
import Tarvio.Ui 1.0

// The small saved-offline chip of a poster or an episode: a dark chip with a green border and
// the offline mark.
Rectangle {
  id: badge
  property color accent
  implicitWidth: 12 + 8
  implicitHeight: 12 + 4
  radius: 4
  color: FixedColors.shade(0.72)
  border.width: 1
  border.color: AppTheme.withAlpha(badge.accent, 0.55)
  TvLineIcon { anchors.centerIn: parent; kind: "download_for_offline"; size: 12; color: badge.accent }
}
