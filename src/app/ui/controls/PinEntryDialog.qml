import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Ui 1.0

// The four-digit PIN dialog: open() it, then finished(pin) gives the PIN or undefined on close.
Popup {
  id: dialog
  property string title
  property alias subtitle: pinModel.subtitle
  property alias confirmPin: pinModel.confirmPin
  signal finished(var pin)

  parent: Overlay.overlay
  x: parent ? (parent.width - width) / 2 : 0
  y: parent ? (parent.height - height) / 2 : 0
  width: 320
  modal: true
  focus: true
  closePolicy: Popup.NoAutoClose
  padding: 24
  background: Rectangle { color: TvTheme.dialogBackground; radius: 16 }

  onAboutToShow: pinModel.reset()

  PinEntryViewModel {
    id: pinModel
    onFinished: (pin) => { dialog.close(); dialog.finished(pin) }
  }

  contentItem: TvTraversalRoot {
    objectName: "pinKeys"
    focus: true
    implicitHeight: column.implicitHeight
    Keys.onPressed: (event) => event.accepted = pinModel.handleKey(event.key, event.modifiers, event.isAutoRepeat)

    Column {
      id: column
      width: parent.width
      spacing: 16
      Text {
        width: parent.width
        text: dialog.title
        textFormat: Text.PlainText
        color: TvTheme.palette.textPrimary
        font.pixelSize: 20; font.bold: true
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
      }
      Text {
        objectName: "pinInstruction"
        width: parent.width
        text: pinModel.instruction
        textFormat: Text.PlainText
        color: TvTheme.palette.textSecondary
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
      }
      Row {
        objectName: "pinDots"
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 16
        Repeater {
          model: 4
          Rectangle {
            required property int index
            width: 16; height: 16; radius: 8
            border.width: 2
            border.color: TvTheme.palette.primaryRed
            color: index < pinModel.digitCount ? TvTheme.palette.primaryRed : "transparent"
            property bool filled: index < pinModel.digitCount
          }
        }
      }
      Text {
        objectName: "pinError"
        width: parent.width
        visible: pinModel.error.length > 0
        text: pinModel.error
        textFormat: Text.PlainText
        color: FixedColors.errorText
        horizontalAlignment: Text.AlignHCenter
      }
      Grid {
        anchors.horizontalCenter: parent.horizontalCenter
        columns: 3
        spacing: 8
        Repeater {
          model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "⌫", "0", "✕"]
          TvFocusable {
            required property string modelData
            objectName: "pinKey" + modelData
            width: 64; height: 48
            autofocus: modelData === "1"
            onPressed: {
              if (modelData === "⌫") pinModel.backspace()
              else if (modelData === "✕") pinModel.close()
              else pinModel.addDigit(modelData)
            }
            Rectangle {
              anchors.fill: parent
              radius: 8
              color: TvTheme.palette.backgroundElevated
              Text {
                anchors.centerIn: parent
                text: modelData
                color: TvTheme.palette.textPrimary
                font.pointSize: 18
              }
            }
          }
        }
      }
    }
  }
}
