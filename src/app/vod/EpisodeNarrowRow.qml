import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Vod

// One episode of the narrow series page: the still (else the label tile with "S01E07"), "S01E07
// — Pilot", the duration and the saved share, then the compact save-offline action and
// "Continuă (62:05)" from the saved place, or the play mark from the start.
Rectangle {
    id: row
    property ServiceScope services
    // The episode's record for the save-offline action, and the series' adult flag.
    property var episode: ({})
    property bool adult: false
    property string episodeLabel
    property string rowTitle
    property string movieImage
    property string durationText
    property double barFraction: -1
    property string resumeText
    property bool focused: false
    // (fromStart) when the row or one of its buttons is used.
    property var playAction: null
    readonly property bool cosmic: AppPaletteScope.isCosmicScaffold
    implicitHeight: Math.max(72, texts.implicitHeight + 16)
    radius: 10
    color: SeriesBrowseColors.tileSurface(cosmic, AppTheme.palette)
    border.width: focused ? 2 : 1
    border.color: focused ? SeriesBrowseColors.focusRing(cosmic) : AppTheme.palette.divider
    TapHandler { onTapped: if (row.playAction) row.playAction.call(null, false) }

    TvPicture {
        id: leading
        objectName: "episodeNarrowPicture"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 56; height: 56
        address: row.movieImage
        fallback: Component {
            Rectangle {
                objectName: "episodeLabelTile"
                radius: 6
                color: AppTheme.palette.surfaceDark
                Text {
                    anchors.centerIn: parent
                    text: row.episodeLabel
                    textFormat: Text.PlainText
                    font.family: "monospace"
                    font.pixelSize: 10
                    color: AppTheme.palette.textPrimary
                }
            }
        }
    }
    Row {
        id: trailing
        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
        spacing: 4
        EpisodeOfflineSlot {
            anchors.verticalCenter: parent.verticalCenter
            services: row.services
            piece: "OfflineEpisodeDownloadAction"
            properties: ({ episode: row.episode, adult: row.adult, compact: true })
        }
        Rectangle {
            objectName: "episodeResume"
            visible: row.resumeText.length > 0
            anchors.verticalCenter: parent.verticalCenter
            width: resumeRow.implicitWidth + 16
            height: 32
            radius: 6
            color: "transparent"
            Row {
                id: resumeRow
                anchors.centerIn: parent
                spacing: 4
                TvLineIcon { kind: "replay"; size: 18; color: SeriesBrowseColors.accent(row.cosmic, AppTheme.palette); anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.resumeText
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    color: SeriesBrowseColors.accent(row.cosmic, AppTheme.palette)
                }
            }
            TapHandler { onTapped: if (row.playAction) row.playAction.call(null, false) }
        }
        Item {
            objectName: "episodePlay"
            visible: row.resumeText.length === 0
            anchors.verticalCenter: parent.verticalCenter
            width: 36; height: 36
            TvLineIcon { anchors.centerIn: parent; kind: "play_circle"; size: 24; color: AppTheme.palette.textPrimary }
            TapHandler { onTapped: if (row.playAction) row.playAction.call(null, true) }
        }
    }
    Column {
        id: texts
        anchors {
            left: leading.right; leftMargin: 12; right: trailing.left; rightMargin: 8
            verticalCenter: parent.verticalCenter
        }
        spacing: 4
        Text {
            objectName: "episodeRowTitle"
            width: parent.width
            text: TvDisplayName.line(row.rowTitle)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 14
            color: AppTheme.palette.textPrimary
        }
        Text {
            visible: row.durationText.length > 0
            text: row.durationText
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: AppTheme.palette.textSecondary
        }
        Rectangle {
            visible: row.barFraction > 0
            width: parent.width
            height: 3
            radius: 1.5
            color: AppTheme.palette.divider
            Rectangle {
                width: parent.width * Math.max(0, Math.min(1, row.barFraction))
                height: parent.height
                radius: 1.5
                color: SeriesBrowseColors.accent(row.cosmic, AppTheme.palette)
            }
        }
    }
}
