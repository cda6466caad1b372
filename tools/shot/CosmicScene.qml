import QtQuick
import Tarvio.Ui
import Tarvio.Home

// The `cosmic` scene of `shot`: the hero and two lanes of the cinematic home on the cosmic near-black, the
// movie lane's second tile focused. The cover models are filled from the test panel.
Rectangle {
    id: scene
    property CosmicCoverListModel movies
    property CosmicCoverListModel channels
    property CosmicHeroStageViewModel hero
    color: CosmicShellTheme.background
    HomeFocusCoordinator { id: coordinator; cosmicMode: true }
    HomeFocusScope.coordinator: coordinator
    Column {
        anchors { fill: parent; topMargin: 24; leftMargin: 8 }
        spacing: 12
        CosmicHeroStage {
            width: scene.width - 16
            height: 222
            model: scene.hero
        }
        Row {
            CosmicStripGutterLabel { label: "Top filme"; height: movieStrip.height }
            CosmicPosterStrip {
                id: movieStrip
                width: scene.width - 46
                lane: HomeLane.topMovies
                covers: scene.movies
            }
        }
        Row {
            CosmicStripGutterLabel { label: "Live"; isLiveLane: true; height: liveStrip.height }
            CosmicPosterStrip {
                id: liveStrip
                width: scene.width - 46
                lane: HomeLane.topChannels
                liveBroadcastTiles: true
                covers: scene.channels
            }
        }
    }
    Timer {
        interval: 50
        running: true
        onTriggered: movieStrip.focusTile(1)
    }
}
