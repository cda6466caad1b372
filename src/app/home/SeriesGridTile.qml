import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Home

// A series' poster tile, the movie tile's twin: a TV mark while there is no cover, a progress
// bar along the poster's bottom while an episode is under way, and the episode label (in the
// primary colour) in place of the year and rating line.
Item {
    id: tile
    property string title
    property string poster
    property string year
    property string rating
    property string episodeLabel
    property real progress: 0
    property bool focused: false
    property bool tvBrowseStyle: false
    // The star's: the program's services and the series id; without both, and on a continue
    // row (an episode under way), no star.
    property ServiceScope services: null
    property double itemId: 0
    property bool continueWatching: false
    readonly property real bar: PosterTiles.progressBar(progress)
    implicitWidth: 110
    implicitHeight: 180

    Rectangle {
        id: card
        objectName: "posterCard"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: tile.tvBrowseStyle ? parent.bottom : captions.top; bottomMargin: tile.tvBrowseStyle ? 0 : 4 }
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
            text: "📺"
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
            line: tile.episodeLabel.length > 0 ? tile.episodeLabel : PosterTiles.captionLine(tile.year, tile.rating)
            lineColor: tile.episodeLabel.length > 0 ? AppTheme.palette.primaryRed : FixedColors.light(0.95)
            lineSize: tile.episodeLabel.length > 0 ? 10 : 11
        }
        Rectangle {
            objectName: "posterProgress"
            visible: tile.bar > 0
            anchors { left: parent.left; bottom: parent.bottom }
            height: 3
            width: parent.width * tile.bar
            color: AppTheme.palette.accentGold
        }
    }
    // Above the owner's own press area, 4 from the poster's top right corner.
    Loader {
        objectName: "posterStarSlot"
        z: 10
        anchors { top: card.top; right: card.right; topMargin: 4; rightMargin: 4 }
        active: tile.services !== null && tile.itemId > 0 && !tile.continueWatching
        sourceComponent: PosterFavoriteStar {
            services: tile.services
            itemId: tile.itemId
            series: true
        }
    }
    Column {
        id: captions
        visible: !tile.tvBrowseStyle
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        Text {
            width: parent.width
            text: TvDisplayName.line(tile.title)
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 11
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
        }
        Text {
            objectName: "posterEpisodeLabel"
            visible: tile.episodeLabel.length > 0
            width: parent.width
            text: tile.episodeLabel
            textFormat: Text.PlainText
            color: AppTheme.palette.primaryRed
            font.pixelSize: 10
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
