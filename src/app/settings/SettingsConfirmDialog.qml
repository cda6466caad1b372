import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Ui 1.0

// A question of the settings pages with a text button for no and a filled one for yes:
// finished(true) for yes, finished(false) for no, Back or any other way the dialog goes. Its
// parts are named after `name` ("<name>Title", "<name>No", ...).
Popup {
  id: dialog
  signal finished(bool yes)
  property string name: "confirm"
  property string titleText
  property string questionText
  property string noText
  property string yesText
  property bool _answered: false

  parent: Overlay.overlay
  x: parent ? (parent.width - width) / 2 : 0
  y: parent ? (parent.height - height) / 2 : 0
  width: parent ? Math.min(460, parent.width - 48) : 460
  modal: true
  focus: true
  closePolicy: Popup.NoAutoClose
  padding: 24
  background: Rectangle { color: TvTheme.dialogBackground; radius: 16 }

  onAboutToShow: _answered = false
  // "No" first: OK by accident changes nothing.
  onOpened: noFocus.forceActiveFocus()
  onClosed: if (!_answered) finished(false)

  function _answer(yes) {
    _answered = true
    close()
    finished(yes)
  }

  contentItem: TvTraversalRoot {
    focus: true
    implicitHeight: column.implicitHeight
    Keys.onPressed: (event) => {
      if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
        event.accepted = true
        dialog._answer(false)
      }
    }
    Column {
      id: column
      width: parent.width
      spacing: 12
      Text {
        objectName: dialog.name + "Title"
        text: dialog.titleText
        textFormat: Text.PlainText
        color: TvTheme.palette.textPrimary
        font.pixelSize: 20; font.bold: true
      }
      Text {
        objectName: dialog.name + "Question"
        width: parent.width
        text: dialog.questionText
        textFormat: Text.PlainText
        color: TvTheme.palette.textPrimary
        wrapMode: Text.Wrap
      }
      Row {
        anchors.right: parent.right
        spacing: 12
        TvFocusable {
          id: noFocus
          objectName: dialog.name + "No"
          width: noLabel.implicitWidth + 32; height: 40
          subtleRing: true; subtleRadius: 8
          onPressed: dialog._answer(false)
          // The text button.
          Text {
            id: noLabel
            anchors.centerIn: parent
            text: dialog.noText
            textFormat: Text.PlainText
            color: TvTheme.palette.textPrimary
            font.pixelSize: 15; font.weight: Font.DemiBold
          }
          MouseArea { anchors.fill: parent; onClicked: dialog._answer(false) }
        }
        TvFocusable {
          objectName: dialog.name + "Yes"
          width: yesLabel.implicitWidth + 40; height: 40
          subtleRing: true; subtleRadius: 8
          onPressed: dialog._answer(true)
          // The filled button.
          Rectangle {
            anchors.fill: parent
            radius: 8
            color: TvTheme.palette.primaryRed
            Text {
              id: yesLabel
              anchors.centerIn: parent
              text: dialog.yesText
              textFormat: Text.PlainText
              color: "white"
              font.pixelSize: 15; font.weight: Font.DemiBold
            }
          }
          MouseArea { anchors.fill: parent; onClicked: dialog._answer(true) }
        }
      }
    }
  }
}
