import QtQuick
import Tarvio.Ui

// How many of the user's channels carry the match: blue when the match is sure, slate otherwise.
Rectangle {
    id: badge
    property string text: ""
    property color tint: FixedColors.tvBadge
    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 8
    radius: 8
    color: badge.tint
    border.width: 1
    border.color: FixedColors.light(0.15)
    Text {
        id: label
        objectName: "sportsTvBadgeText"
        anchors.centerIn: parent
        text: badge.text
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 10
        font.weight: Font.Bold
        elide: Text.ElideRight
    }
}
