import QtQuick
import Tarvio.Ui
import Tarvio.Sports

// One competition card: its gradient (gold-bordered for a World Cup league), its hero picture
// darkened or its badge blurred, a shade at the bottom, the centred badge, the name and sport.
TvFocusable {
    id: tile
    property string leagueId: ""
    property string name: ""
    property string sport: ""
    property string badge: ""
    property string picture: ""
    property string blurredBadge: ""
    property bool worldCup: false
    property var gradientColors: []
    property var gradientStops: []

    subtleRing: true
    subtleRadius: 16
    focusedOverride: false
    playNavSound: false
    playSpatialSound: false

    SportHubFocusSurface {
        anchors.fill: parent
        radius: 16
        focusedLook: tile.activeFocus

        SportsGradientItem {
            anchors.fill: parent
            vertical: true
            radius: 16
            colors: tile.gradientColors
            stops: tile.gradientStops
        }
        Image {
            anchors.fill: parent
            visible: status === Image.Ready
            source: tile.picture.length > 0 ? TvPictureAddress.loadable(tile.picture) : ""
            sourceSize.width: 400
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            Rectangle { anchors.fill: parent; color: FixedColors.shade(0.35) }
        }
        SportsBlurredPicture {
            objectName: "sportsTileBlur"
            anchors.fill: parent
            visible: tile.picture.length === 0 && ready
            source: tile.picture.length === 0 && tile.blurredBadge.length > 0
                    ? TvPictureAddress.loadable(tile.blurredBadge) : ""
            sigma: 18
            decodeWidth: 200
        }
        SportsGradientItem {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 72
            vertical: true
            from: "transparent"
            to: FixedColors.shade(0.92)
        }
        SportsNetworkBadge {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -18
            size: 56
            decodeSize: 112
            address: tile.badge
            name: tile.name
        }
        Column {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 10 }
            spacing: 2
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: tile.name
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: FixedColors.light(0.96)
                lineHeight: 1.15
                font.pixelSize: 14
                font.weight: Font.Bold
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: tile.sport
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: FixedColors.light(0.48)
                lineHeight: 1.2
                font.pixelSize: 11
                font.weight: Font.Medium
            }
        }
        Rectangle {
            anchors.fill: parent
            visible: tile.worldCup
            radius: 16
            color: "transparent"
            border.width: 1.5
            border.color: AppTheme.withAlpha(FixedColors.gold, 0.55)
        }
    }
}
