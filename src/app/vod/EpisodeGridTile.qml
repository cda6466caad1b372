import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Vod

// One episode of the studio grid: "E01", the saved badge and the status, the title, and the
// watched bar while under way. No picture.
Rectangle {
    id: tile
    property ServiceScope services
    required property double episodeId
    required property string shortLabel
    required property string displayTitle
    required property string statusText
    required property int statusKind
    required property double progress
    property bool focused: false
    readonly property bool cosmic: AppPaletteScope.isCosmicScaffold
    readonly property bool inProgress: progress > 0 && progress < 0.95
    radius: 6
    color: SeriesBrowseColors.tileSurface(cosmic, AppTheme.palette)
    border.width: focused ? 2 : 1
    border.color: focused ? SeriesBrowseColors.focusRing(cosmic) : AppTheme.palette.divider

    Column {
        anchors { fill: parent; margins: 8 }
        spacing: 4
        Item {
            width: parent.width
            height: Math.max(numberText.implicitHeight, badge.height)
            Text {
                id: numberText
                text: tile.shortLabel
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.Bold
                color: AppTheme.palette.textPrimary
            }
            EpisodeOfflineSlot {
                id: badge
                anchors { left: numberText.right; leftMargin: 6; verticalCenter: numberText.verticalCenter }
                services: tile.services
                piece: "OfflineEpisodeSavedBadge"
                properties: ({ contentId: tile.episodeId })
            }
            EpisodeStatusText {
                objectName: "episodeStatus"
                anchors { right: parent.right; verticalCenter: numberText.verticalCenter }
                text: tile.statusText
                kind: tile.statusKind
            }
        }
        Text {
            objectName: "episodeTitle"
            width: parent.width
            text: TvDisplayName.line(tile.displayTitle)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 10
            color: AppTheme.palette.textSecondary
        }
    }
    EpisodeProgressBar {
        visible: tile.inProgress
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 8 }
        height: 8
        progress: tile.progress
    }
}
