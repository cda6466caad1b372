import QtQuick 2.15
import Tarvio.Ui 1.0

// An enum settings row: on a wide window Left and Right step through `values` (wrapping) and OK
// steps forward; on a narrow one it opens the picker of SettingsChoiceTile.
Item {
  id: tile
  property string title
  property string subtitle
  property var value
  property var values: []
  property var labelOf: function(v) { return String(v) }
  // Called with the new value; without it the row is inert.
  property var changeCallback: null
  property bool autofocus: false
  readonly property bool wide: Window.window ? Window.window.width >= 720 : true
  readonly property bool active: typeof changeCallback === "function"
  // The part that takes the focus in this layout (a page's focus node points at it).
  readonly property Item focusItem: wide ? stepping : choice.focusItem

  implicitWidth: 480
  implicitHeight: wide ? stepping.implicitHeight : choice.implicitHeight

  function _cycle(step) {
    if (!active) return
    const index = TvSettingsEnumRules.steppedIndex(values, value, step)
    if (index >= 0) changeCallback.call(null, values[index])
  }

  TvFocusable {
    id: stepping
    objectName: "enumStepper"
    visible: tile.wide
    enabled: tile.wide && tile.active
    anchors.fill: parent
    implicitHeight: 64
    autofocus: tile.autofocus && tile.wide
    playNavSound: false
    playSpatialSound: false
    onPressed: tile._cycle(1)
    Keys.onPressed: (event) => {
      if (event.isAutoRepeat) return
      if (event.key === Qt.Key_Right) { tile._cycle(1); event.accepted = true }
      else if (event.key === Qt.Key_Left) { tile._cycle(-1); event.accepted = true }
    }
    Column {
      anchors.left: parent.left; anchors.leftMargin: 16
      anchors.right: swap.left; anchors.rightMargin: 16
      anchors.verticalCenter: parent.verticalCenter
      Text {
        width: parent.width
        text: tile.title
        textFormat: Text.PlainText
        color: TvTheme.palette.textPrimary
        font.pixelSize: 16
        elide: Text.ElideRight
      }
      Text {
        objectName: "enumSubtitle"
        width: parent.width
        text: tile.subtitle.length > 0 ? tile.subtitle
                                       : TvSettingsEnumRules.steppingSubtitle(tile.labelOf.call(null, tile.value))
        textFormat: Text.PlainText
        color: TvTheme.palette.textSecondary
        font.pixelSize: 13
        elide: Text.ElideRight
      }
    }
    Text {
      id: swap
      anchors.right: parent.right; anchors.rightMargin: 16
      anchors.verticalCenter: parent.verticalCenter
      text: "⇄"
      font.pixelSize: 20
      color: TvTheme.palette.textSecondary
    }
  }

  SettingsChoiceTile {
    id: choice
    visible: !tile.wide
    enabled: !tile.wide
    anchors.fill: parent
    title: tile.title
    subtitle: tile.subtitle
    value: tile.value
    values: tile.values
    labelOf: tile.labelOf
    changeCallback: tile.changeCallback
    autofocus: tile.autofocus && !tile.wide
  }
}
