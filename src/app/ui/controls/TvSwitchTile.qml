import QtQuick 2.15
import Tarvio.Ui 1.0

// A settings row with an on/off switch; OK and clicks report the opposite value. Without
// `changeCallback` or while disabled it cannot take the focus.
TvFocusable {
  id: tile
  property string title
  property string subtitle
  property bool value: false
  property var changeCallback: null
  readonly property bool active: enabled && typeof changeCallback === "function"

  implicitWidth: 480
  implicitHeight: 64
  playNavSound: false
  playSpatialSound: false
  skipTraversal: !active
  onPressed: if (active) changeCallback.call(null, !value)

  SettingsRowText { title: tile.title; subtitle: tile.subtitle; anchors.right: track.left }
  Rectangle {
    id: track
    objectName: "switchTrack"
    anchors.right: parent.right; anchors.rightMargin: 16
    anchors.verticalCenter: parent.verticalCenter
    width: 44; height: 24; radius: 12
    color: tile.value ? TvTheme.palette.primaryRed : TvTheme.palette.surfaceCard
    opacity: tile.active ? 1 : 0.5
    Rectangle {
      x: tile.value ? parent.width - width - 3 : 3
      anchors.verticalCenter: parent.verticalCenter
      width: 18; height: 18; radius: 9
      color: "white"
    }
  }
}
