import QtQuick
import Tarvio.Ui
import Tarvio.Home

// The `cosmic-hero` scene of `shot`: the cinematic hero over the live lane, the lane's tile
// `focusedTile` focused and the hero playing that channel once the focus rested. The lane comes
// from the test panel; its channels play the media server's solid colours.
Rectangle {
    id: scene
    property CosmicCoverListModel channels
    property CosmicHomeHero hero
    property int focusedTile: 1
    color: CosmicShellTheme.background
    HomeFocusCoordinator { id: coordinator; cosmicMode: true }
    HomeFocusScope.coordinator: coordinator
    Column {
        anchors { fill: parent; topMargin: 24; leftMargin: 8 }
        spacing: 12
        CosmicHeroStage {
            objectName: "cosmicHeroStage"
            width: scene.width - 16
            height: scene.height - liveRow.height - 60
            hero: scene.hero
        }
        Row {
            id: liveRow
            CosmicStripGutterLabel { label: "Live"; isLiveLane: true; height: liveStrip.height }
            CosmicPosterStrip {
                id: liveStrip
                width: scene.width - 46
                lane: HomeLane.topChannels
                liveBroadcastTiles: true
                covers: scene.channels
                onItemFocused: (index) => scene.hero.coverFocused(scene.channels, index)
                onActivated: (index) => scene.hero.activateCover(scene.channels, index)
            }
        }
    }
    Timer {
        interval: 50
        running: true
        onTriggered: liveStrip.focusTile(scene.focusedTile)
    }
}
