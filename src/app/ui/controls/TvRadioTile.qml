import QtQuick 2.15
import Tarvio.Ui 1.0

// A single-choice settings row: the mark is filled while `value` equals `groupValue`; OK and
// clicks report `value`. Without `changeCallback` it cannot take the focus.
TvFocusable {
  id: tile
  property string title
  property string subtitle
  property var value
  property var groupValue
  property var changeCallback: null
  readonly property bool selected: value === groupValue
  readonly property bool active: typeof changeCallback === "function"

  implicitWidth: 480
  implicitHeight: 64
  playNavSound: false
  playSpatialSound: false
  skipTraversal: !active
  onPressed: if (active) changeCallback.call(null, value)

  SettingsRowText { title: tile.title; subtitle: tile.subtitle; anchors.right: mark.left }
  Rectangle {
    id: mark
    objectName: "radioMark"
    anchors.right: parent.right; anchors.rightMargin: 16
    anchors.verticalCenter: parent.verticalCenter
    width: 20; height: 20; radius: 10
    color: "transparent"
    border.width: 2
    border.color: tile.selected ? TvTheme.palette.primaryRed : TvTheme.palette.textSecondary
    Rectangle {
      objectName: "radioDot"
      anchors.centerIn: parent
      width: 10; height: 10; radius: 5
      visible: tile.selected
      color: TvTheme.palette.primaryRed
    }
  }
}
