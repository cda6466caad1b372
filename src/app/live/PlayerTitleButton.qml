import QtQuick
import Tarvio.Ui

// A button of the live player's title row: a mark drawn as text, a tooltip on hover, OK or a
// press runs it. It takes the focus by Tab; disabled, it is dimmed and does nothing.
Item {
    id: root
    property string mark
    property string tooltip
    // A line across the mark (the crossed note of the sound-only button).
    property bool crossed: false
    property color markColor: FixedColors.light(0.7)
    signal activated()
    width: 40
    height: 40
    activeFocusOnTab: enabled
    opacity: enabled ? 1 : 0.35
    Keys.onReturnPressed: root.activated()
    Keys.onEnterPressed: root.activated()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.activeFocus ? FixedColors.light(0.18) : "transparent"
        border.width: root.activeFocus ? 2 : 0
        border.color: FixedColors.amber
    }
    Text {
        anchors.centerIn: parent
        text: root.mark
        textFormat: Text.PlainText
        font.pixelSize: 20
        color: root.markColor
    }
    Rectangle {
        visible: root.crossed
        anchors.centerIn: parent
        width: 24
        height: 2
        rotation: -45
        color: root.markColor
    }
    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        onClicked: if (root.enabled) root.activated()
    }
    Rectangle {
        visible: pointer.containsMouse && root.tooltip.length > 0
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
}
