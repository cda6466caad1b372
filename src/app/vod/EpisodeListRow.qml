import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Vod

// One episode of the list layout: the still (else the season's, else the series' cover, else
// the film strip with "S01E02"), the label and status, the title, the watched line, and the
// compact save-offline action at the end.
Rectangle {
    id: row
    property ServiceScope services
    // The episode's record for the save-offline action, and the series' adult flag.
    property var episode: ({})
    property bool adult: false
    required property string episodeLabel
    required property string displayTitle
    required property string statusText
    required property int statusKind
    required property double progress
    required property string progressLine
    required property string listPicture
    property bool focused: false
    readonly property bool cosmic: AppPaletteScope.isCosmicScaffold
    readonly property bool inProgress: progress > 0 && progress < 0.95
    height: 84
    radius: 8
    color: SeriesBrowseColors.tileSurface(cosmic, AppTheme.palette)
    border.width: focused ? 2 : 1
    border.color: focused ? SeriesBrowseColors.focusRing(cosmic) : AppTheme.palette.divider

    TvPicture {
        id: picture
        objectName: "episodeRowPicture"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 112; height: 68
        address: row.listPicture
        fallback: Component {
            EpisodeFilmStripPlaceholder { label: row.episodeLabel; compact: true }
        }
    }
    EpisodeOfflineSlot {
        id: offline
        objectName: "episodeRowOffline"
        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
        services: row.services
        piece: "OfflineEpisodeDownloadAction"
        properties: ({ episode: row.episode, adult: row.adult, compact: true })
    }
    Column {
        anchors {
            left: picture.right; leftMargin: 12; right: offline.left; rightMargin: 12
            verticalCenter: parent.verticalCenter
        }
        spacing: 3
        Item {
            width: parent.width
            height: labelText.implicitHeight
            Text {
                id: labelText
                text: row.episodeLabel
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.Bold
                color: SeriesBrowseColors.accent(row.cosmic, AppTheme.palette)
            }
            EpisodeStatusText {
                anchors { right: parent.right; verticalCenter: labelText.verticalCenter }
                text: row.statusText
                kind: row.statusKind
            }
        }
        Text {
            width: parent.width
            text: TvDisplayName.line(row.displayTitle)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 13
            color: AppTheme.palette.textPrimary
        }
        EpisodeProgressBar {
            visible: row.inProgress
            width: parent.width
            height: 8
            progress: row.progress
        }
        Text {
            visible: row.inProgress
            text: row.progressLine
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: AppTheme.palette.textSecondary
        }
    }
}
