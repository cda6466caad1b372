import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Settings 1.0

// One legal document of the route's id: its title again as a heading, then its text, all of it
// selectable; Up and Down scroll, Back (or the arrow) pops the page.
FocusScope {
  id: screen
  property ServiceScope services
  property LegalViewModel model: LegalViewModel { services: screen.services }
  focus: true

  Rectangle {
    anchors.fill: parent
    color: TvTheme.palette.backgroundDark
  }
  LegalAppBar {
    id: appBar
    width: parent.width
    title: screen.model.title
    backCallback: () => screen.model.back()
  }
  Flickable {
    id: scroller
    objectName: "legalDocumentBody"
    anchors { top: appBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
    contentWidth: width
    contentHeight: body.height
    clip: true
    focus: true
    ScrollBar.vertical: ScrollBar {}
    Keys.onPressed: (event) => {
      if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back || event.key === Qt.Key_Backspace) {
        event.accepted = true
        screen.model.back()
      } else if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
        event.accepted = true
        const step = event.key === Qt.Key_Down ? 80 : -80
        scroller.contentY = Math.max(0, Math.min(scroller.contentHeight - scroller.height,
                                                 scroller.contentY + step))
      }
    }
    Column {
      id: body
      width: scroller.width
      padding: 20
      spacing: 16
      TextEdit {
        objectName: "legalHeading"
        width: body.width - 40
        readOnly: true
        selectByMouse: true
        activeFocusOnPress: false
        text: screen.model.title
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        color: TvTheme.palette.textPrimary
        font.pixelSize: 24; font.bold: true
      }
      TextEdit {
        objectName: "legalText"
        width: body.width - 40
        readOnly: true
        selectByMouse: true
        activeFocusOnPress: false
        text: screen.model.richText
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
        color: TvTheme.palette.textSecondary
        font.pointSize: 14
      }
    }
  }
}
