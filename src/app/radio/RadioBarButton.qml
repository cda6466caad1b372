import QtQuick 2.15
import Tarvio.Ui 1.0
import Tarvio.Radio 1.0

// One button of the radio controls: an icon with 6 units of padding, the thin warm ring while
// focused; OK and clicks call `action`.
TvFocusable {
  id: button
  property string icon
  property real iconSize: 20
  property color ringColor: "transparent"
  property var action: null
  property color iconColor: TvTheme.palette.textPrimary

  implicitWidth: iconSize + 12
  implicitHeight: iconSize + 12
  subtleRing: true
  subtleRadius: 24
  focusColor: ringColor
  onPressed: if (typeof action === "function") action.call(null)

  RadioBarIcon {
    objectName: "radioBarIcon"
    anchors.centerIn: parent
    width: button.iconSize
    height: button.iconSize
    kind: button.icon
    color: button.iconColor
  }
}
