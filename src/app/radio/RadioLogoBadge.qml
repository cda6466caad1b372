import QtQuick 2.15
import Tarvio.Radio 1.0
import Tarvio.Ui

// The station logo in a dark circle, or the radio icon when there is none or it fails.
Item {
  id: badge
  property string logoUrl
  property real size: 22
  readonly property bool hasLogo: logoUrl.trim().length > 0 && logo.status !== Image.Error

  width: size
  height: size
  Rectangle {
    anchors.fill: parent
    radius: width / 2
    color: FixedColors.shade(0.45)
  }
  Image {
    id: logo
    anchors.fill: parent
    visible: badge.hasLogo
    source: badge.logoUrl.trim()
    fillMode: Image.PreserveAspectCrop
    sourceSize.width: badge.size
    sourceSize.height: badge.size
  }
  RadioBarIcon {
    anchors.centerIn: parent
    width: badge.size * 0.72
    height: badge.size * 0.72
    visible: !badge.hasLogo
    kind: "radio"
    color: FixedColors.light(0.7)
  }
}
