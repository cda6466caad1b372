import QtQuick
import Tarvio.Ui
import Tarvio.Sports

// The World Cup's wide card above the competition grid: its gradient, its picture darkened or
// its badge blurred, the "MAJOR EVENT" tag, the badge and the tournament's fixed title.
TvFocusable {
    id: hero
    property string name: ""
    property string badge: ""
    property string picture: ""
    property string blurredBadge: ""
    signal activated()

    height: 184
    playNavSound: false
    playSpatialSound: false
    onPressed: hero.activated()

    Item {
        anchors.fill: parent
        clip: true
        SportsGradientItem {
            anchors.fill: parent
            radius: 16
            colors: [FixedColors.worldCupHeroStart, FixedColors.worldCupHeroMiddle, FixedColors.worldCupHeroEnd]
        }
        Image {
            anchors.fill: parent
            visible: status === Image.Ready
            source: hero.picture.length > 0 ? TvPictureAddress.loadable(hero.picture) : ""
            sourceSize.width: 640
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            Rectangle { anchors.fill: parent; color: FixedColors.shade(0.4) }
        }
        SportsBlurredPicture {
            anchors.fill: parent
            visible: hero.picture.length === 0 && ready
            source: hero.picture.length === 0 && hero.blurredBadge.length > 0
                    ? TvPictureAddress.loadable(hero.blurredBadge) : ""
            sigma: 22
            decodeWidth: 240
        }
    }
    Rectangle {
        anchors { top: parent.top; right: parent.right; margins: 10 }
        width: tag.implicitWidth + 12
        height: tag.implicitHeight + 6
        radius: 6
        color: FixedColors.gold
        Text {
            id: tag
            anchors.centerIn: parent
            text: "🏆 MAJOR EVENT"
            textFormat: Text.PlainText
            color: FixedColors.onGold
            font.pixelSize: 9
            font.weight: Font.ExtraBold
            font.letterSpacing: 0.5
        }
    }
    Row {
        anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
        spacing: 16
        SportsNetworkBadge {
            anchors.verticalCenter: parent.verticalCenter
            size: 64
            decodeSize: 128
            address: hero.badge
            name: hero.name
            accent: FixedColors.gold
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                objectName: "sportsWorldCupHeroTitle"
                text: "FIFA WORLD CUP 2026"
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 18
                font.weight: Font.ExtraBold
                font.letterSpacing: 0.4
            }
            Text {
                text: "USA · Canada · Mexico"
                textFormat: Text.PlainText
                color: FixedColors.light(0.8)
                font.pixelSize: 11
                font.weight: Font.Medium
            }
        }
    }
}
