import QtQuick
import Tarvio.Ui
import Tarvio.Home

// The tile of the live lane, 168 × 96: the channel's tint, its logo (or the tinted TV mark), the
// red "LIVE" tag with the name, the programme on air with its time range, the next programme,
// and the most-watched rank. It only draws; the strip owns focus and keys.
Item {
    id: card
    property string name: ""
    property string logoUrl: ""
    property int rank: 0  // 1 … 3, 0 for none
    property color accent: CosmicChannelAccent.of(name)
    property string nowTitle: ""
    property string nowTime: ""
    property string nextTitle: ""
    implicitWidth: 168
    implicitHeight: 96

    Rectangle {
        anchors.fill: parent
        radius: 12
        clip: true
        border.width: 1
        border.color: FixedColors.amberAt(0.18)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: AppTheme.withAlpha(card.accent, 0.55) }
            GradientStop { position: 0.5; color: FixedColors.liveCardMiddle }
            GradientStop { position: 1; color: CosmicShellTheme.background }
        }
        CosmicTvMark {
            size: 56
            color: FixedColors.light(0.04)
            x: parent.width - width + 18
            y: -12
        }
        Column {
            anchors { fill: parent; leftMargin: 10; rightMargin: 10; topMargin: 8; bottomMargin: 8 }
            spacing: 6
            Item {
                id: logoArea
                width: parent.width
                height: parent.height - programme.height - parent.spacing
                TvPicture {
                    objectName: "channelLogo"
                    anchors.centerIn: parent
                    width: Math.min(96, parent.width) - 16
                    height: Math.min(48, parent.height) - 8
                    address: card.logoUrl
                    fillMode: Image.PreserveAspectFit
                    fallback: Item {
                        CosmicTvMark { objectName: "logoFallback"; anchors.centerIn: parent; size: 30; color: card.accent }
                    }
                }
            }
            Column {
                id: programme
                width: parent.width
                spacing: 0
                Row {
                    spacing: 6
                    width: parent.width
                    Rectangle {
                        width: liveTag.implicitWidth + 10
                        height: liveTag.implicitHeight + 4
                        radius: 3
                        color: FixedColors.liveRed
                        Text {
                            id: liveTag
                            anchors.centerIn: parent
                            text: "LIVE"
                            color: "white"
                            font.pixelSize: 8
                            font.weight: Font.ExtraBold
                            font.letterSpacing: 0.8
                        }
                    }
                    Text {
                        width: parent.width - x
                        text: TvDisplayName.line(card.name)
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                }
                Text {
                    objectName: "nowTitle"
                    visible: card.nowTitle.trim().length > 0
                    topPadding: 4
                    width: parent.width
                    text: card.nowTitle
                    textFormat: Text.PlainText
                    color: FixedColors.amberAt(0.9)
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                Text {
                    visible: card.nowTitle.trim().length > 0 && card.nowTime.trim().length > 0
                    width: parent.width
                    text: card.nowTime
                    textFormat: Text.PlainText
                    color: FixedColors.light(0.55)
                    font.pixelSize: 8
                }
                Text {
                    objectName: "nextTitle"
                    visible: card.nextTitle.trim().length > 0
                    width: parent.width
                    text: "Urmează: " + card.nextTitle
                    textFormat: Text.PlainText
                    color: FixedColors.light(0.45)
                    font.pixelSize: 8
                    elide: Text.ElideRight
                }
            }
        }
    }
    Rectangle {
        objectName: "rankBadge"
        visible: card.rank > 0
        x: 6; y: 6
        width: 20; height: 20; radius: 10
        color: CosmicShellTheme.accent
        border.width: 1.5
        border.color: FixedColors.onAmber
        Text {
            anchors.centerIn: parent
            text: card.rank
            color: FixedColors.onAmber
            font.pixelSize: 11
            font.weight: Font.ExtraBold
        }
    }
}
