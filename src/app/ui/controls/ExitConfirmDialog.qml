import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Ui 1.0

// The exit question: finished({yes, dontAskAgain}) on an answer, finished(undefined) when the
// dialog goes without one. The texts are read once, when it opens.
Popup {
  id: dialog
  signal finished(var answer)
  property bool _answered: false
  property string _title
  property string _question
  property string _dontAsk
  property string _no
  property string _yes

  parent: Overlay.overlay
  x: parent ? (parent.width - width) / 2 : 0
  y: parent ? (parent.height - height) / 2 : 0
  width: 420
  modal: true
  focus: true
  closePolicy: Popup.NoAutoClose
  padding: 24
  background: Rectangle { color: TvTheme.dialogBackground; radius: 16 }

  onAboutToShow: {
    _answered = false
    dontAskBox.checked = false
    _title = AppStrings.exitApp
    _question = AppStrings.exitConfirmQuestion
    _dontAsk = AppStrings.dontAskAgain
    _no = AppStrings.no
    _yes = AppStrings.yes
  }
  // "No" first each time: OK by accident keeps the application open.
  onOpened: noFocus.forceActiveFocus()
  onClosed: if (!_answered) finished(undefined)

  function _answer(yes) {
    _answered = true
    close()
    finished({ yes: yes, dontAskAgain: dontAskBox.checked })
  }

  contentItem: TvTraversalRoot {
    focus: true
    implicitHeight: column.implicitHeight
    Keys.onPressed: (event) => {
      if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
        event.accepted = true
        dialog.close()
      }
    }
    Column {
      id: column
      width: parent.width
      spacing: 12
      Text {
        objectName: "exitTitle"
        text: dialog._title
        textFormat: Text.PlainText
        color: TvTheme.palette.textPrimary
        font.pixelSize: 20; font.bold: true
      }
      Text {
        width: parent.width
        text: dialog._question
        textFormat: Text.PlainText
        color: TvTheme.palette.textPrimary
        wrapMode: Text.Wrap
      }
      TvFocusable {
        objectName: "exitDontAsk"
        width: dontAskRow.implicitWidth; height: dontAskRow.implicitHeight
        onPressed: dontAskBox.checked = !dontAskBox.checked
        Row {
          id: dontAskRow
          spacing: 8
          padding: 4
          Rectangle {
            id: dontAskBox
            objectName: "exitDontAskBox"
            property bool checked: false
            width: 20; height: 20; radius: 3
            anchors.verticalCenter: parent.verticalCenter
            border.width: 2
            border.color: checked ? TvTheme.palette.primaryRed : TvTheme.palette.textSecondary
            color: checked ? TvTheme.palette.primaryRed : "transparent"
            Text {
              anchors.centerIn: parent
              visible: dontAskBox.checked
              text: "✓"
              color: "white"
              font.bold: true
            }
          }
          Text {
            anchors.verticalCenter: parent.verticalCenter
            text: dialog._dontAsk
            textFormat: Text.PlainText
            color: TvTheme.palette.textPrimary
          }
        }
      }
      Row {
        anchors.right: parent.right
        spacing: 12
        TvFocusable {
          id: noFocus
          objectName: "exitNo"
          width: noLabel.implicitWidth + 32; height: 40
          subtleRing: true; subtleRadius: 8
          onPressed: dialog._answer(false)
          // The text button.
          Text {
            id: noLabel
            anchors.centerIn: parent
            text: dialog._no
            textFormat: Text.PlainText
            color: TvTheme.palette.textPrimary
            font.pixelSize: 15; font.weight: Font.DemiBold
          }
          MouseArea { anchors.fill: parent; onClicked: dialog._answer(false) }
        }
        TvFocusable {
          objectName: "exitYes"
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
              text: dialog._yes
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
