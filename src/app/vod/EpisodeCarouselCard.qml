import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Vod

// One episode of the carousel (156 wide): the still or the film strip with "E01" and its
// badges, then the title, the status and the watched bar on the tile surface.
Rectangle {
    id: card
    property ServiceScope services
    required property double episodeId
    required property string shortLabel
    required property string displayTitle
    required property string statusText
    required property int statusKind
    required property double progress
    required property int percent
    required property string movieImage
    property bool focused: false
    readonly property bool cosmic: AppPaletteScope.isCosmicScaffold
    readonly property bool inProgress: progress > 0 && progress < 0.95
    width: 156
    radius: 8
    clip: true
    color: SeriesBrowseColors.tileSurface(cosmic, AppTheme.palette)

    Item {
        id: upper
        width: parent.width
        height: Math.round(width * 9 / 16)
        TvPicture {
            anchors.fill: parent
            address: card.movieImage
            fallback: Component { EpisodeFilmStripPlaceholder { label: card.shortLabel; compact: true } }
        }
        Rectangle {
            x: 6; y: 6
            width: cornerLabel.implicitWidth + 10; height: cornerLabel.implicitHeight + 4
            radius: 4
            color: FixedColors.shade(0.7)
            Text {
                id: cornerLabel
                anchors.centerIn: parent
                text: card.shortLabel
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.Bold
                color: FixedColors.onPicture
            }
        }
        Rectangle {
            visible: card.inProgress
            anchors { top: parent.top; right: parent.right; margins: 6 }
            width: percentText.implicitWidth + 10; height: percentText.implicitHeight + 4
            radius: 4
            color: SeriesBrowseColors.accent(card.cosmic, AppTheme.palette)
            Text {
                id: percentText
                anchors.centerIn: parent
                text: card.percent + "%"
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.Bold
                color: FixedColors.picture
            }
        }
        EpisodeOfflineSlot {
            anchors { left: parent.left; bottom: parent.bottom; margins: 6 }
            services: card.services
            piece: "OfflineEpisodeSavedBadge"
            properties: ({ contentId: card.episodeId })
        }
    }
    Column {
        anchors { top: upper.bottom; left: parent.left; right: parent.right; margins: 8 }
        spacing: 4
        Text {
            width: parent.width
            text: TvDisplayName.line(card.displayTitle)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 11
            color: AppTheme.palette.textPrimary
        }
        EpisodeStatusText { text: card.statusText; kind: card.statusKind }
        EpisodeProgressBar { visible: card.inProgress; width: parent.width; height: 6; progress: card.progress }
    }
    // The border over the picture.
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: "transparent"
        border.width: card.focused ? 2 : 1
        border.color: card.focused ? SeriesBrowseColors.focusRing(card.cosmic) : AppTheme.palette.divider
    }
}
