import QtQuick
import Tarvio.Ui
import Tarvio.Sports

// One channel that carries a match: its name, what is on, the guide's confirmation, its
// quality, and for the first channel the recommendation.
SportHubFocusSurface {
    id: tile
    property string name: ""
    property string guideLine: ""
    property string quality: ""
    property string statusText: ""
    property bool confirmed: false
    property bool recommended: false
    property bool highlighted: false
    property bool guideDetails: false
    property string recommendedText: ""
    property string watchNowText: ""
    property string nowLabel: ""
    property string nextLabel: ""
    property string nextTitle: ""
    radius: 14
    focusedLook: tile.highlighted
    implicitHeight: column.implicitHeight + 24

    SportsGradientItem {
        anchors.fill: parent
        radius: 14
        from: tile.recommended ? FixedColors.light(tile.highlighted ? 0.14 : 0.10)
                               : FixedColors.light(tile.highlighted ? 0.08 : 0.05)
        to: FixedColors.light(tile.recommended ? 0.04 : 0.02)
    }
    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        spacing: 4
        Text {
            visible: tile.recommended
            text: tile.recommendedText
            textFormat: Text.PlainText
            color: FixedColors.gold
            font.pixelSize: 11
            font.weight: Font.ExtraBold
            font.letterSpacing: 0.3
        }
        Item {
            width: parent.width
            height: Math.max(names.implicitHeight, chip.height)
            Column {
                id: names
                anchors { left: parent.left; right: chip.visible ? chip.left : parent.right; rightMargin: 8 }
                Text {
                    objectName: "sportChannelName"
                    width: parent.width
                    text: TvDisplayName.line(tile.name)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }
                Text {
                    width: parent.width
                    text: TvDisplayName.line(tile.guideLine)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: FixedColors.light(0.72)
                    font.pixelSize: 12
                }
            }
            Rectangle {
                id: chip
                anchors.right: parent.right
                visible: tile.quality.length > 0
                width: chipText.implicitWidth + 12
                height: chipText.implicitHeight + 6
                radius: 6
                color: FixedColors.light(0.08)
                border.width: 1
                border.color: FixedColors.light(0.12)
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: tile.quality
                    textFormat: Text.PlainText
                    color: TvTheme.palette.textSecondary
                    font.pixelSize: 10
                    font.weight: Font.Bold
                }
            }
        }
        Text {
            text: tile.statusText
            textFormat: Text.PlainText
            color: tile.confirmed ? FixedColors.liveGreen : FixedColors.pendingYellow
            font.pixelSize: 11
            font.weight: Font.Bold
        }
        Text {
            visible: tile.recommended
            text: tile.watchNowText
            textFormat: Text.PlainText
            color: FixedColors.light(tile.highlighted ? 0.95 : 0.75)
            font.pixelSize: 12
            font.weight: Font.ExtraBold
        }
        Column {
            visible: tile.guideDetails
            width: parent.width
            spacing: 2
            Rectangle { width: parent.width; height: 1; color: FixedColors.hairline }
            Text { text: tile.nowLabel; textFormat: Text.PlainText; color: FixedColors.light(0.45); font.pixelSize: 12 }
            Text { width: parent.width; text: TvDisplayName.line(tile.guideLine); textFormat: Text.PlainText; elide: Text.ElideRight; color: FixedColors.light(0.65); font.pixelSize: 12 }
            Text { text: tile.nextLabel; textFormat: Text.PlainText; color: FixedColors.light(0.45); font.pixelSize: 12 }
            Text { width: parent.width; text: TvDisplayName.line(tile.nextTitle); textFormat: Text.PlainText; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight; color: FixedColors.light(0.65); font.pixelSize: 12 }
        }
    }
}
