import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Ui 1.0

// A settings row whose OK opens a bottom picker of `values`; the chosen entry goes to
// changeCallback, the current one too; a picker closed without a choice calls nothing.
Item {
  id: tile
  property string title
  property string subtitle
  property var value
  property var values: []
  property var labelOf: function(v) { return String(v) }
  property var changeCallback: null
  property bool autofocus: false
  readonly property bool active: typeof changeCallback === "function"
  readonly property alias pickerOpen: picker.opened
  // The row that takes the focus (a page's focus node points at it).
  readonly property Item focusItem: row

  implicitWidth: 480
  implicitHeight: 64

  function _openPicker() {
    if (!active) return
    picker.open()
  }

  TvFocusable {
    id: row
    objectName: "choiceRow"
    anchors.fill: parent
    enabled: tile.enabled && tile.active
    opacity: tile.active ? 1 : 0.5
    autofocus: tile.autofocus
    playNavSound: false
    playSpatialSound: false
    onPressed: tile._openPicker()
    Column {
      anchors.left: parent.left; anchors.leftMargin: 16
      anchors.right: arrow.left; anchors.rightMargin: 16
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
        objectName: "choiceSubtitle"
        width: parent.width
        text: tile.subtitle.length > 0 ? tile.subtitle : tile.labelOf.call(null, tile.value)
        textFormat: Text.PlainText
        color: TvTheme.palette.textSecondary
        font.pixelSize: 13
        elide: Text.ElideRight
      }
    }
    Text {
      id: arrow
      anchors.right: parent.right; anchors.rightMargin: 16
      anchors.verticalCenter: parent.verticalCenter
      text: "▾"
      font.pixelSize: 20
      color: TvTheme.palette.textSecondary
    }
  }

  Popup {
    id: picker
    parent: Overlay.overlay
    width: parent ? parent.width : 0
    x: 0
    y: parent ? parent.height - height : 0
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    padding: 16
    background: Rectangle { color: TvTheme.palette.surfaceDark; radius: 16 }
    onClosed: row.forceActiveFocus()
    // The current entry first, else the first one.
    onOpened: {
      let target = entries.count > 0 ? entries.itemAt(0) : null
      for (let i = 0; i < entries.count; ++i) {
        if (entries.itemAt(i).current) target = entries.itemAt(i)
      }
      if (target) target.forceActiveFocus()
    }

    function _choose(entry) {
      close()
      tile.changeCallback.call(null, entry)
    }

    contentItem: TvTraversalRoot {
      implicitHeight: sheet.implicitHeight
      focus: true
      Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
          event.accepted = true
          picker.close()
        }
      }
      Column {
        id: sheet
        width: parent.width
        spacing: 4
        Rectangle {
          objectName: "pickerHandle"
          anchors.horizontalCenter: parent.horizontalCenter
          width: 32; height: 4; radius: 2
          color: TvTheme.palette.textMuted
        }
        Text {
          text: tile.title
          textFormat: Text.PlainText
          color: TvTheme.palette.textPrimary
          font.pixelSize: 20; font.bold: true
        }
        Repeater {
          id: entries
          model: tile.values
          TvFocusable {
            id: entryRow
            required property var modelData
            required property int index
            readonly property bool current: modelData === tile.value
            objectName: "pickerEntry" + index
            width: sheet.width; height: 48
            playNavSound: false
            playSpatialSound: false
            onPressed: picker._choose(modelData)
            // A plain list: Up and Down step through the entries and stop at the ends.
            Keys.onUpPressed: (event) => {
              if (index > 0) entries.itemAt(index - 1).forceActiveFocus()
              event.accepted = true
            }
            Keys.onDownPressed: (event) => {
              if (index + 1 < entries.count) entries.itemAt(index + 1).forceActiveFocus()
              event.accepted = true
            }
            Rectangle {
              anchors.fill: parent
              radius: 8
              color: entryRow.current ? TvTheme.palette.backgroundElevated : "transparent"
            }
            Text {
              anchors.left: parent.left; anchors.leftMargin: 16
              anchors.verticalCenter: parent.verticalCenter
              text: tile.labelOf.call(null, entryRow.modelData)
              textFormat: Text.PlainText
              color: TvTheme.palette.textPrimary
            }
            Text {
              anchors.right: parent.right; anchors.rightMargin: 16
              anchors.verticalCenter: parent.verticalCenter
              visible: entryRow.current
              text: "✓"
              color: TvTheme.palette.primaryRed
            }
          }
        }
      }
    }
  }
}
