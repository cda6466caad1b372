import QtQuick
import Tarvio.Shell
import Tarvio.Sports
import Tarvio.Ui

// The gold "🏆 FIFA WORLD CUP 2026" mark of a World Cup match.
Item {
    id: badge
    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 8
    SoftShadow {
        readonly property real reachOut: reach()
        x: -reachOut; y: -reachOut
        width: badge.width + 2 * reachOut; height: badge.height + 2 * reachOut
        color: AppTheme.withAlpha(FixedColors.gold, 0.35)
        blur: 6
        cornerRadius: 8
    }
    SportsGradientItem {
        anchors.fill: parent
        from: FixedColors.goldDark
        to: FixedColors.gold
        radius: 8
    }
    Text {
        id: label
        objectName: "sportsWorldCupText"
        anchors.centerIn: parent
        text: "🏆 FIFA WORLD CUP 2026"
        textFormat: Text.PlainText
        color: FixedColors.shade(0.88)
        font.pixelSize: 10
        font.weight: Font.ExtraBold
    }
}
