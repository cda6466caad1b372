import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Settings 1.0

// The legal list: the four documents, a divider and the open-source licences; the first row
// takes the focus and hands Left to the rail. Back (or the arrow) pops the page.
TvTraversalRoot {
  id: screen
  property ServiceScope services
  property LegalViewModel model: LegalViewModel { services: screen.services }

  Keys.onPressed: (event) => {
    if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back || event.key === Qt.Key_Backspace) {
      event.accepted = true
      screen.model.back()
    }
  }

  Rectangle {
    anchors.fill: parent
    color: TvTheme.palette.backgroundDark
  }
  LegalAppBar {
    id: appBar
    width: parent.width
    title: "Legal"
    backCallback: () => screen.model.back()
  }
  Flickable {
    anchors { top: appBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
    contentHeight: rows.height + 32
    clip: true
    Column {
      id: rows
      x: 32
      width: Math.min(parent.width - 64, 720)
      spacing: 4
      Repeater {
        model: screen.model.rows
        Column {
          id: entry
          required property int index
          required property string docId
          required property string title
          required property string subtitle
          required property string icon
          width: rows.width
          spacing: 4
          Rectangle {
            visible: entry.docId === "licenses"
            width: parent.width; height: 1
            color: TvTheme.palette.divider
          }
          TvNavTile {
            objectName: "legalRow_" + entry.docId
            width: parent.width
            icon: entry.icon
            title: entry.title
            subtitle: entry.subtitle
            leftBoundary: entry.index === 0
            autofocus: entry.index === 0
            tapCallback: () => screen.model.open(entry.docId)
          }
        }
      }
    }
  }
}
