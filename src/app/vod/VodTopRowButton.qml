import QtQuick
import Tarvio.Ui

// A control of the movie player's top row: a mark drawn as text (crossed out when asked), its
// label shown as a tooltip only while the pointer is over it.
TvFocusable {
    id: root
    property string mark
    property int markSize: 20
    property string tooltip
    property bool crossed: false

    width: Math.max(40, markText.implicitWidth + 16)
    height: 40
    subtleRing: true
    subtleRadius: 8

    Text {
        id: markText
        anchors.centerIn: parent
        text: root.mark
        textFormat: Text.PlainText
        color: FixedColors.onPicture
        font.pixelSize: root.markSize
    }
    Rectangle {
        visible: root.crossed
        anchors.centerIn: parent
        width: 26
        height: 2
        rotation: -45
        color: FixedColors.onPicture
    }
    HoverHandler {
        id: hover
    }
    Rectangle {
        visible: hover.hovered && root.tooltip.length > 0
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
