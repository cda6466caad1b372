import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Home

// A movie's poster tile: the poster, decoded at the screen's poster width, on a rounded card
// with the title under it; in the TV browse style the whole poster with a caption band (the
// title and the year and rating line) over its bottom. Over the poster the saved-offline badge
// and the favourite star.
Item {
    id: tile
    property string title
    property string poster
    property string year
    property string rating
    property bool focused: false
    property bool tvBrowseStyle: false
    // The star's and the offline badge's: the program's services and the movie's stream id;
    // without both, neither.
    property ServiceScope services: null
    property double itemId: 0
    implicitWidth: 110
    implicitHeight: 180

    Rectangle {
        id: card
        objectName: "posterCard"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: tile.tvBrowseStyle ? parent.bottom : caption.top; bottomMargin: tile.tvBrowseStyle ? 0 : 4 }
        radius: 6
        color: FixedColors.posterBlank
        Behavior on color { ColorAnimation { duration: 200 } }
        border.width: tile.focused ? 2 : 0
        border.color: AppTheme.palette.accentGold
        // No clip: all on the card lies inside it, and a clip on every tile would keep the
        // posters of a lane from being drawn together.
        Text {
            objectName: "posterPlaceholder"
            anchors.centerIn: parent
            visible: !picture.ready
            text: "🎞"
            font.pixelSize: 40
            color: AppTheme.palette.textMuted
        }
        TvPicture {
            id: picture
            anchors.fill: parent
            anchors.margins: tile.focused ? 2 : 0
            address: tile.poster
            fillMode: tile.tvBrowseStyle ? Image.PreserveAspectFit : Image.PreserveAspectCrop
            decodeWidth: PosterTiles.decodeWidthFor(picture)
        }
        PosterCaptionBand {
            visible: tile.tvBrowseStyle
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            title: tile.title
            line: PosterTiles.captionLine(tile.year, tile.rating)
        }
    }
    // The saved-offline badge, 4 from the poster's top left corner, where the downloads
    // module is in the program.
    OfflinePieceSlot {
        objectName: "posterOfflineBadge"
        anchors { top: card.top; left: card.left; topMargin: 4; leftMargin: 4 }
        services: tile.itemId > 0 ? tile.services : null
        piece: "OfflineVodSavedBadge"
        properties: ({ contentId: tile.itemId })
    }
    // Above the owner's own press area, 4 from the poster's top right corner.
    Loader {
        objectName: "posterStarSlot"
        z: 10
        anchors { top: card.top; right: card.right; topMargin: 4; rightMargin: 4 }
        active: tile.services !== null && tile.itemId > 0
        sourceComponent: PosterFavoriteStar {
            services: tile.services
            itemId: tile.itemId
            series: false
        }
    }
    Text {
        id: caption
        visible: !tile.tvBrowseStyle
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        text: TvDisplayName.line(tile.title)
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 11
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        maximumLineCount: 2
    }
}
