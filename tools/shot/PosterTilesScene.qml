import QtQuick
import Tarvio.Ui
import Tarvio.Home

// The poster tiles for review: movie and series tiles as the home rows and the similar-movies
// strip show them, then in the TV browse style, each with a panel poster, a broken address
// or none.
Rectangle {
    id: scene
    property string pictureBase
    color: AppTheme.palette.backgroundDark

    Column {
        x: 24
        y: 24
        spacing: 24
        Row {
            spacing: 12
            MovieGridTile { objectName: "cardMovie"; width: 130; height: 220; title: "Movie 20001"; poster: scene.pictureBase + "/pictures/pattern/20001.png" }
            MovieGridTile { width: 130; height: 220; focused: true; title: "A movie with a title too long for two lines of its card"; poster: scene.pictureBase + "/pictures/pattern/20002.png" }
            MovieGridTile { width: 130; height: 220; title: "Broken poster"; poster: scene.pictureBase + "/pictures/missing.png" }
            MovieGridTile { width: 130; height: 220; title: "Blank poster"; poster: "   " }
            SeriesGridTile { width: 130; height: 220; title: "Series 30001"; poster: scene.pictureBase + "/pictures/pattern/30001.png"; progress: 0.4; episodeLabel: "S01E03" }
            SeriesGridTile { width: 130; height: 220; title: "Series 30002"; poster: ""; progress: 1.7 }
        }
        Row {
            spacing: 12
            MovieGridTile { objectName: "browseMovie"; width: 160; height: 240; tvBrowseStyle: true; title: "Movie 20003"; year: "2021"; rating: "7.5"; poster: scene.pictureBase + "/pictures/pattern/20003.png" }
            MovieGridTile { width: 160; height: 240; tvBrowseStyle: true; title: "No year, no rating"; poster: scene.pictureBase + "/pictures/pattern/20004.png" }
            SeriesGridTile { width: 160; height: 240; tvBrowseStyle: true; title: "Series 30003"; year: "2019"; rating: "8.1"; poster: scene.pictureBase + "/pictures/pattern/30003.png" }
            SeriesGridTile { width: 160; height: 240; tvBrowseStyle: true; title: "Series 30004"; episodeLabel: "S02E05"; progress: 0.6; poster: scene.pictureBase + "/pictures/pattern/30004.png" }
        }
    }
}
