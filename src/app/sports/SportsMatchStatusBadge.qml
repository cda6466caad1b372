import QtQuick
import Tarvio.Shell
import Tarvio.Ui

// Live, half time, finished or postponed, in its colours; the live badge glows green.
Item {
    id: badge
    property string text: ""
    property color background: "transparent"
    property color textColor: "white"
    property bool glow: false
    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 8

    SoftShadow {
        readonly property real reachOut: reach()
        visible: badge.glow
        x: -reachOut; y: -reachOut
        width: badge.width + 2 * reachOut; height: badge.height + 2 * reachOut
        color: AppTheme.withAlpha(FixedColors.liveGlow, 0.35)
        blur: 10
        spread: 0.5
        cornerRadius: 10
    }
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: badge.background
        border.width: 1
        border.color: AppTheme.withAlpha(badge.textColor, 0.28)
    }
    Text {
        id: label
        objectName: "sportsStatusText"
        anchors.centerIn: parent
        text: badge.text
        textFormat: Text.PlainText
        color: badge.textColor
        font.pixelSize: 10
        font.weight: Font.ExtraBold
        font.letterSpacing: 0.4
    }
}
