import QtQuick
import Tarvio.Ui
import Tarvio.Vod

// The studio layout's third column: the focused episode's picture, label, title and facts.
// Outside focus and pointer input.
Item {
    id: panel
    objectName: "episodePreviewPanel"
    property bool hasEpisode: false
    property string episodeLabel
    property string title
    property string numberText
    property string durationText
    property string movieImage
    property real progress: -1
    property string percentLine
    property string rating
    property string year
    readonly property bool inProgress: hasEpisode && progress > 0 && progress < 0.95

    Text {
        objectName: "previewEmpty"
        visible: !panel.hasEpisode
        anchors.centerIn: parent
        text: AppStrings.seriesSelectEpisode
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: AppTheme.palette.textSecondary
    }
    Column {
        visible: panel.hasEpisode
        anchors { left: parent.left; right: parent.right; top: parent.top }
        spacing: 8
        Text {
            text: AppStrings.seriesPreview
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Bold
            color: AppTheme.palette.textSecondary
        }
        EpisodePreviewScreen {
            objectName: "previewPicture"
            width: parent.width
            height: Math.round(width * 9 / 16)
            movieImage: panel.movieImage
            label: panel.episodeLabel
        }
        Text {
            text: panel.episodeLabel
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Bold
            color: SeriesBrowseColors.accent(AppPaletteScope.isCosmicScaffold, AppTheme.palette)
        }
        Text {
            objectName: "previewTitle"
            width: parent.width
            text: TvDisplayName.line(panel.title)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            font.pixelSize: 14
            font.weight: Font.Bold
            color: AppTheme.palette.textPrimary
        }
        PreviewMetaRow { label: AppStrings.homeHeroEpisode; value: panel.hasEpisode ? panel.numberText : "" }
        PreviewMetaRow { label: AppStrings.detailsDuration; value: panel.hasEpisode ? panel.durationText : "" }
        PreviewMetaRow { label: AppStrings.detailsYear; value: panel.year }
        PreviewMetaRow { label: AppStrings.detailsRating; value: panel.rating.length > 0 ? "★ " + panel.rating : "" }
        EpisodeProgressBar {
            visible: panel.inProgress
            width: parent.width
            height: 5
            progress: panel.progress
        }
        Text {
            visible: panel.inProgress
            text: panel.inProgress ? panel.percentLine : ""
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: AppTheme.palette.textSecondary
        }
    }
}
