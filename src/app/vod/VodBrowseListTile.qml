import QtQuick
import Tarvio.Ui

// One row of the title list: a 16:9 thumbnail with the watched bar and the favourite star, the
// title and its second line, and the rating at the end. It draws no focus of its own: the
// list's ring marks the current row.
Rectangle {
    id: tile
    property string title
    property string imageUrl
    property string subtitle
    property string rating
    // The watched fraction; a bar only strictly between 0 and 1.
    property real progress: -1
    property bool isFavorite: false
    property bool tvLayout: true
    property var tapped: null
    readonly property bool showsProgress: progress > 0 && progress < 1
    implicitHeight: tvLayout ? 88 : 76
    radius: 6
    clip: true
    color: AppTheme.palette.surfaceCard
    Behavior on color { ColorAnimation { duration: 200 } }

    Item {
        id: thumb
        objectName: "listThumbnail"
        width: Math.round(tile.height * 16 / 9)
        height: tile.height
        Rectangle { anchors.fill: parent; color: FixedColors.shade(0.26) }
        TvPicture {
            anchors.fill: parent
            address: tile.imageUrl
            fallback: Component {
                Rectangle {
                    color: FixedColors.shade(0.26)
                    TvLineIcon { anchors.centerIn: parent; kind: "movie"; size: 22; color: AppTheme.palette.textSecondary }
                }
            }
        }
        Rectangle {
            objectName: "progressTrack"
            visible: tile.showsProgress
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 3
            color: FixedColors.shade(0.26)
            Rectangle {
                objectName: "progressBar"
                width: parent.width * Math.max(0, Math.min(1, tile.progress))
                height: parent.height
                color: AppTheme.palette.primaryRed
            }
        }
        Text {
            objectName: "favoriteStar"
            visible: tile.isFavorite
            anchors { top: parent.top; right: parent.right; topMargin: 6; rightMargin: 6 }
            text: "★"
            textFormat: Text.PlainText
            font.pixelSize: 16
            color: FixedColors.amber
        }
    }
    Column {
        anchors {
            left: thumb.right; leftMargin: 12
            right: ratingText.visible ? ratingText.left : parent.right; rightMargin: 10
            verticalCenter: parent.verticalCenter
        }
        spacing: 4
        Text {
            width: parent.width
            text: TvDisplayName.line(tile.title)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: tile.tvLayout ? 15 : 14
            font.weight: Font.DemiBold
            color: AppTheme.palette.textPrimary
        }
        Text {
            visible: tile.subtitle.length > 0
            width: parent.width
            text: tile.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: tile.tvLayout ? 12 : 11
            color: AppTheme.palette.textSecondary
        }
    }
    Text {
        id: ratingText
        objectName: "ratingText"
        visible: tile.rating.length > 0
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        text: "★ " + tile.rating
        textFormat: Text.PlainText
        font.pixelSize: tile.tvLayout ? 13 : 12
        font.weight: Font.DemiBold
        color: AppTheme.palette.textSecondary
    }
    MouseArea {
        anchors.fill: parent
        onClicked: if (tile.tapped) tile.tapped.call(null)
    }
}
