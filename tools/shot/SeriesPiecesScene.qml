import QtQuick
import Tarvio.Ui
import Tarvio.Vod

// The series page's pieces side by side, for review: list rows (in progress, watched, new with
// the placeholder), carousel cards, the carousel's preview frame and the full details block.
// shot tools/shot/SeriesPiecesScene.qml --size 1600x900 --out PNG
Rectangle {
    id: root
    AppPaletteScope.themeId: "dark_premium"
    color: AppTheme.palette.backgroundDark
    Column {
        x: 24; y: 24
        spacing: 10
        width: 560
        EpisodeListRow {
            width: parent.width
            episodeLabel: "S01E03"; displayTitle: "Episod 3"; statusText: AppStrings.seriesStatusInProgress
            statusKind: 1; progress: 0.5; progressLine: "50% vizionat · 23 min rămase"; listPicture: ""
            focused: true
        }
        EpisodeListRow {
            width: parent.width
            episodeLabel: "S01E02"; displayTitle: "The long way home"; statusText: AppStrings.seriesStatusWatched
            statusKind: 2; progress: -1; progressLine: ""; listPicture: ""
        }
        EpisodeListRow {
            width: parent.width
            episodeLabel: "S01E04"; displayTitle: "Arrival"; statusText: AppStrings.seriesStatusNew
            statusKind: 0; progress: -1; progressLine: ""; listPicture: "file:///etc/hostname"
        }
        ContentDetailMeta {
            compact: false
            rating: "8.1"; year: "2019"; duration: "45 min"; genre: "Drama"
            source: "tvmaze"; languageLabel: "Română"
        }
    }
    Row {
        x: 620; y: 24
        spacing: 12
        Repeater {
            model: 3
            EpisodeCarouselCard {
                required property int index
                height: 170
                episodeId: 40001 + index
                shortLabel: "E0" + (index + 1)
                displayTitle: index === 1 ? "Episod 2" : "Series 30001 S1E" + (index + 1)
                statusText: index === 0 ? AppStrings.seriesStatusWatched : index === 1 ? AppStrings.seriesStatusInProgress : AppStrings.seriesStatusNew
                statusKind: index === 0 ? 2 : index === 1 ? 1 : 0
                progress: index === 1 ? 0.42 : -1
                percent: 42
                movieImage: ""
                focused: index === 1
            }
        }
    }
    EpisodeTvPreviewFrame {
        x: 1150; y: 24
        width: widthFor(1200)
        hasEpisode: true
        episodeLabel: "S01E02"
        title: "Episod 2"
        rating: "8.1"
    }
    EpisodeTvPreviewFrame {
        x: 1150; y: 420
        width: widthFor(1200)
    }
}
