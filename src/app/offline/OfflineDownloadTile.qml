import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Ui 1.0

// One job of the downloads page: the poster (or the kind's icon), the title, the status line,
// the bar while downloading, and its icon buttons. OK on the tile is its tap.
Item {
  id: tile
  required property int index
  required property string title
  required property string statusLine
  required property string poster
  required property string kindIcon
  required property double progress
  required property bool canPlay
  required property bool canPause
  required property bool canResume
  required property bool canCancel
  required property bool canDelete
  // Each takes the tile's row.
  property var actionCallback: null

  implicitHeight: 80
  // A button the status takes away hands its focus to the first one shown, else to the tile;
  // once the row's new flags have all arrived.
  function _refocus() {
    for (let i = 0; i < buttons.children.length; ++i) {
      const b = buttons.children[i]
      if (b.visible && b.activeFocusOnTab) { b.forceActiveFocus(); return }
    }
    body.forceActiveFocus()
  }
  function _run(action) { if (typeof actionCallback === "function") actionCallback.call(null, action, tile.index) }

  Rectangle {
    anchors.fill: parent
    radius: 10
    color: TvTheme.palette.surfaceCard
  }
  TvFocusable {
    id: body
    objectName: "tileBody"
    anchors { left: parent.left; top: parent.top; bottom: parent.bottom; right: buttons.left; rightMargin: 8 }
    playNavSound: false
    playSpatialSound: false
    subtleRing: true
    subtleRadius: 10
    ensureVisibleOnFocus: true
    onPressed: tile._run("tap")

    Item {
      id: cover
      x: 12
      anchors.verticalCenter: parent.verticalCenter
      width: 56; height: 56
      TvPicture {
        anchors.fill: parent
        address: tile.poster
        fallback: kindBox
        layer.enabled: false
      }
    }
    Component {
      id: kindBox
      Rectangle {
        objectName: "kindIcon"
        radius: 6
        color: TvTheme.palette.surfaceDark
        TvLineIcon { anchors.centerIn: parent; kind: tile.kindIcon; size: 28; color: TvTheme.palette.textSecondary }
      }
    }
    Column {
      anchors { left: cover.right; leftMargin: 12; right: parent.right; verticalCenter: parent.verticalCenter }
      Text {
        objectName: "tileTitle"
        width: parent.width
        text: tile.title
        textFormat: Text.PlainText
        maximumLineCount: 2
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        color: TvTheme.palette.textPrimary
        font.pixelSize: 15; font.bold: true
      }
      Text {
        objectName: "tileStatus"
        width: parent.width
        text: tile.statusLine
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: TvTheme.palette.textSecondary
        font.pixelSize: 12
      }
      Item { width: 1; height: 6; visible: tile.progress >= 0 }
      Rectangle {
        objectName: "tileBar"
        visible: tile.progress >= 0
        width: parent.width; height: 3; radius: 1.5
        color: TvTheme.palette.divider
        Rectangle {
          width: parent.width * Math.max(0, Math.min(1, tile.progress)); height: parent.height
          radius: 1.5
          color: TvTheme.palette.primaryRed
        }
      }
    }
  }
  Row {
    id: buttons
    anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
    spacing: 4
    IconButton { name: "play"; icon: "play"; tip: "Redă"; shown: tile.canPlay }
    IconButton { name: "pause"; icon: "pause"; tip: "Pauză"; shown: tile.canPause }
    IconButton { name: "resume"; icon: "play_circle"; tip: "Reia"; shown: tile.canResume }
    IconButton { name: "cancel"; icon: "close"; tip: "Renunță"; shown: tile.canCancel }
    IconButton { name: "delete"; icon: "delete"; tip: "Șterge"; shown: tile.canDelete }
  }

  component IconButton: TvFocusable {
    id: button
    required property string name
    required property string icon
    required property string tip
    required property bool shown
    objectName: "tileButton_" + name
    visible: shown
    width: 44; height: 44
    playNavSound: false
    playSpatialSound: false
    subtleRing: true
    subtleRadius: 22
    onPressed: tile._run(button.name)
    onVisibleChanged: if (!visible && activeFocus) Qt.callLater.call(null, tile._refocus)
    TvLineIcon { anchors.centerIn: parent; kind: button.icon; size: 22; color: TvTheme.palette.textPrimary }
    ToolTip.visible: button.focused || hover.hovered
    ToolTip.text: button.tip
    ToolTip.delay: 500
    HoverHandler { id: hover }
  }
}
