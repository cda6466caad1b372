import QtQuick
import Tarvio.Ui
import Tarvio.Sports

// One event: a large live card (the live grid) or a programme card (today's list), in the hub's
// focus surface inside a focus wrapper that scrolls itself into view.
TvFocusable {
    id: tile
    property bool live: true
    property bool dimmed: false
    // Both modes.
    property string homeTeam: ""
    property string awayTeam: ""
    property string league: ""
    // The live card.
    property string score: "—"
    property string minute: ""
    property string contextLine: ""
    property string statusText: ""
    property color statusBackground: "transparent"
    property color statusColor: "white"
    property bool statusGlow: false
    property bool worldCup: false
    property string picture: ""
    property color gradientFrom: FixedColors.sportTileTop
    property color gradientTo: FixedColors.sportTileBottom
    property color borderColor: FixedColors.light(0.08)
    property bool tvBadge: false
    property string tvBadgeText: ""
    property color tvBadgeColor: FixedColors.tvBadge
    property var channelLines: []
    // The programme card.
    property string clock: ""
    property string teams: ""
    property string homeBadge: ""
    property string awayBadge: ""

    subtleRing: true
    subtleRadius: 16
    focusedOverride: false

    SportHubFocusSurface {
        anchors.fill: parent
        radius: 16
        focusedLook: tile.activeFocus

        // The live card, back to front.
        SportsGradientItem {
            anchors.fill: parent
            visible: tile.live
            from: tile.gradientFrom
            to: tile.gradientTo
            radius: 16
            borderColor: tile.borderColor
            borderWidth: 1
            opacity: tile.dimmed ? 0.72 : 1.0
        }
        Image {
            anchors.fill: parent
            visible: tile.live && status === Image.Ready
            source: tile.live && tile.picture.length > 0 ? TvPictureAddress.loadable(tile.picture) : ""
            sourceSize.width: 480
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            Rectangle { anchors.fill: parent; color: FixedColors.shade(0.62) }
        }
        Column {
            visible: tile.live
            anchors { fill: parent; margins: 14 }
            spacing: 4
            Item {
                width: parent.width
                height: Math.max(status.height, cup.height)
                SportsWorldCupBadge { id: cup; visible: tile.worldCup }
                SportsMatchStatusBadge {
                    id: status
                    anchors.right: parent.right
                    text: tile.statusText
                    background: tile.statusBackground
                    textColor: tile.statusColor
                    glow: tile.statusGlow
                }
            }
            Item { width: 1; height: 8 }
            Text {
                objectName: "sportsScore"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: tile.score
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: tile.worldCup ? 40 : 38
                font.weight: Font.Black
            }
            Text {
                width: parent.width
                visible: tile.minute.length > 0
                horizontalAlignment: Text.AlignHCenter
                text: tile.minute
                textFormat: Text.PlainText
                color: FixedColors.liveGreen
                font.pixelSize: 14
                font.weight: Font.Bold
                font.letterSpacing: 0.3
            }
            Row {
                width: parent.width
                spacing: 16
                Text {
                    width: (parent.width - 16) / 2
                    horizontalAlignment: Text.AlignRight
                    text: TvDisplayName.line(tile.homeTeam)
                    textFormat: Text.PlainText
                    color: "white"
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }
                Text {
                    width: (parent.width - 16) / 2
                    text: TvDisplayName.line(tile.awayTeam)
                    textFormat: Text.PlainText
                    color: "white"
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: TvDisplayName.line(tile.league)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: FixedColors.light(0.58)
                font.pixelSize: 12
            }
            Text {
                width: parent.width
                visible: tile.contextLine.length > 0
                horizontalAlignment: Text.AlignHCenter
                text: tile.contextLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: FixedColors.light(0.45)
                font.pixelSize: 12
            }
            SportHubTvBadge {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: tile.tvBadge
                text: tile.tvBadgeText
                tint: tile.tvBadgeColor
            }
            Repeater {
                model: tile.tvBadge ? tile.channelLines : []
                Text {
                    required property string modelData
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: TvDisplayName.line(modelData)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: FixedColors.light(0.72)
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }
            }
        }

        // The programme card.
        Rectangle {
            anchors.fill: parent
            visible: !tile.live
            radius: 16
            color: AppTheme.withAlpha(TvTheme.palette.surfaceCard, tile.dimmed ? 0.72 : 0.92)
            border.width: 1
            border.color: FixedColors.light(tile.activeFocus ? 0.18 : 0.08)
            Text {
                objectName: "sportsProgramClock"
                x: 8
                width: 56
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                text: tile.clock
                textFormat: Text.PlainText
                color: FixedColors.light(tile.dimmed ? 0.65 : 0.92)
                font.pixelSize: 17
                font.weight: Font.ExtraBold
            }
            Column {
                anchors { left: parent.left; leftMargin: 72; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                spacing: 6
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 10
                    SportsNetworkBadge { size: 44; address: tile.homeBadge; name: tile.homeTeam; accent: FixedColors.light(0.54) }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "vs"
                        textFormat: Text.PlainText
                        color: FixedColors.light(0.42)
                        font.pixelSize: 12
                    }
                    SportsNetworkBadge { size: 44; address: tile.awayBadge; name: tile.awayTeam; accent: FixedColors.light(0.54) }
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: TvDisplayName.line(tile.teams)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: FixedColors.light(tile.dimmed ? 0.7 : 1.0)
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: TvDisplayName.line(tile.league)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: FixedColors.light(tile.dimmed ? 0.38 : 0.52)
                    font.pixelSize: 12
                }
            }
        }
    }
}
