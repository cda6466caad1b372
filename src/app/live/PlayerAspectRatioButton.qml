import QtQuick
import Tarvio.Frame
import Tarvio.Live
import Tarvio.Ui

// The picture-format button of the players' top row: a drawn frame with corner marks; its
// tooltip names the stored format; a press opens the "Format imagine" picker.
Item {
    id: root
    // The program's services, for the state made here.
    property ServiceScope services
    property TvSheetHost host
    property color iconColor: FixedColors.light(0.7)
    signal formatChanged()
    readonly property string tooltip: buttonState.tooltip
    width: 40
    height: 40

    PlayerAspectRatioButtonState {
        id: buttonState
        services: root.services
        host: root.host
        onFormatChanged: root.formatChanged()
    }

    Rectangle {
        anchors.centerIn: parent
        width: 24
        height: 16
        radius: 2
        color: "transparent"
        border.width: 2
        border.color: root.iconColor
        Rectangle { x: 4; y: 4; width: 5; height: 2; color: root.iconColor }
        Rectangle { x: 4; y: 4; width: 2; height: 5; color: root.iconColor }
        Rectangle { x: parent.width - 9; y: parent.height - 6; width: 5; height: 2; color: root.iconColor }
        Rectangle { x: parent.width - 6; y: parent.height - 9; width: 2; height: 5; color: root.iconColor }
    }
    MouseArea {
        objectName: "aspectRatioButton"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: buttonState.press()
    }
    Rectangle {
        visible: hover.containsMouse
        anchors.top: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: tip.implicitWidth + 12
        height: tip.implicitHeight + 6
        radius: 4
        color: FixedColors.shade(0.8)
        Text {
            id: tip
            anchors.centerIn: parent
            text: root.tooltip
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: FixedColors.onPicture
        }
    }
    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }
}
