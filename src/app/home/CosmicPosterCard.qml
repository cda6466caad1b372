import QtQuick
import Tarvio.Ui
import Tarvio.Home

// A movie or series tile: the poster covering the tile (or a dark fallback with a film mark),
// the favourite star and the title on a dark fade at the bottom. Corners of radius 12. Nothing
// reaches past the frame, so it needs no clip, which would keep the lane's posters from being
// drawn together.
Item {
    id: card
    property string title: ""
    property string imageUrl: ""
    property bool favorite: false

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 12
        color: FixedColors.cinemaTile
        TvPicture {
            anchors.fill: parent
            address: card.imageUrl
            fallback: Rectangle {
                objectName: "posterFallback"
                gradient: Gradient {
                    GradientStop { position: 0; color: FixedColors.cinemaTileTop }
                    GradientStop { position: 1; color: FixedColors.cinemaTileBottom }
                }
                CosmicFilmMark { anchors.centerIn: parent; size: 36; color: FixedColors.filmMark }
            }
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: titleText.implicitHeight + 8 + 24
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: FixedColors.shade(0.92) }
            }
        }
        Text {
            id: titleText
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 8 }
            text: TvDisplayName.line(card.title)
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 11
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    Rectangle {
        objectName: "favoriteStar"
        visible: card.favorite
        anchors { top: parent.top; right: parent.right; margins: 6 }
        width: 28; height: 28; radius: 14
        color: FixedColors.shade(0.55)
        Text {
            anchors.centerIn: parent
            text: "\u2605"
            color: CosmicShellTheme.accent
            font.pixelSize: 20
        }
    }
}
