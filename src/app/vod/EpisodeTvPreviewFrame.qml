import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Vod

// The carousel layout's right panel: a framed preview ("Preview", the picture or "Selectează un
// episod"), then the label, the title, the rating and the save-offline action.
Item {
    id: frame
    objectName: "episodeTvPreviewFrame"
    property ServiceScope services
    property bool hasEpisode: false
    property string episodeLabel
    property string title
    property string movieImage
    // The episode's record, for the save-offline action.
    property var episode: ({})
    property string rating
    property bool adult: false
    readonly property bool cosmic: AppPaletteScope.isCosmicScaffold
    implicitHeight: column.implicitHeight

    // The panel's width for a screen width.
    function widthFor(screenWidth) { return Math.max(300, Math.min(420, screenWidth * 0.36)) }

    Column {
        id: column
        width: parent.width
        spacing: 8
        Rectangle {
            width: parent.width
            height: box.implicitHeight + 16
            radius: 10
            color: "transparent"
            border.width: 1
            border.color: AppTheme.palette.divider
            Column {
                id: box
                anchors { fill: parent; margins: 8 }
                spacing: 6
                Row {
                    spacing: 6
                    Rectangle {
                        width: 8; height: 8; radius: 4
                        anchors.verticalCenter: parent.verticalCenter
                        color: SeriesBrowseColors.focusRing(frame.cosmic)
                    }
                    Text {
                        text: AppStrings.seriesPreview
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        font.weight: Font.Bold
                        color: AppTheme.palette.textSecondary
                    }
                }
                Rectangle { width: parent.width; height: 1; color: AppTheme.palette.divider }
                Item {
                    width: parent.width
                    height: Math.round(width * 9 / 16)
                    Rectangle {
                        anchors.fill: parent
                        visible: !frame.hasEpisode
                        color: SeriesBrowseColors.tileSurface(frame.cosmic, AppTheme.palette)
                        Text {
                            anchors.centerIn: parent
                            text: AppStrings.seriesSelectEpisode
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: AppTheme.palette.textSecondary
                        }
                    }
                    EpisodePreviewScreen {
                        anchors.fill: parent
                        visible: frame.hasEpisode
                        movieImage: frame.movieImage
                        label: frame.episodeLabel
                    }
                }
            }
        }
        Text {
            visible: frame.hasEpisode
            text: frame.episodeLabel
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Bold
            color: SeriesBrowseColors.accent(frame.cosmic, AppTheme.palette)
        }
        Text {
            visible: frame.hasEpisode
            width: parent.width
            text: TvDisplayName.line(frame.title)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: Font.Bold
            color: AppTheme.palette.textPrimary
        }
        Text {
            visible: frame.hasEpisode && frame.rating.length > 0
            text: "★ " + frame.rating
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: AppTheme.palette.textSecondary
        }
        EpisodeOfflineSlot {
            active: frame.hasEpisode && services !== null && present
            width: parent.width
            services: frame.services
            piece: "OfflineEpisodeDownloadAction"
            properties: ({ episode: frame.episode, adult: frame.adult, compact: false })
        }
    }
}
