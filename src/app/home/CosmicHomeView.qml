import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Shell
import Tarvio.Home

// The cinematic home: the hero on top and, under it, the one lane that holds the focus, beside
// its name. Every lane has its box in one list that jumps (never scrolls) to put the focused
// lane under the hero; the hero takes the height the lane leaves. Boxes of lanes not in the
// order are empty and flat, so a change of the order leaves the other lanes and their focus be.
FocusScope {
    id: view
    // The program's services, for the view models made here.
    property ServiceScope services
    // Our controls inside the cinematic home take the cosmic look.
    AppPaletteScope.cosmic: true
    property CosmicHomeViewModel viewModel: CosmicHomeViewModel {}
    property CosmicHomeSources sources: CosmicHomeSources { services: view.services; viewModel: view.viewModel }
    // The coordinator of the enclosing home (taken from its HomeFocusScope when not given).
    property HomeFocusCoordinator coordinator: null
    // Off where the page behind already shows the backdrop.
    property bool drawBackdrop: true
    // The hero: what the stage shows for the focused cover, and what OK on a cover opens.
    property CosmicHomeHero hero: CosmicHomeHero { services: view.services }
    readonly property alias heroSlot: heroSlot
    readonly property alias laneList: lanes
    signal coverFocused(CosmicCoverListModel lane, int index)
    signal coverActivated(CosmicCoverListModel lane, int index)

    onCoverFocused: function(lane, index) { view.hero.coverFocused(lane, index) }
    onCoverActivated: function(lane, index) { view.hero.activateCover(lane, index) }

    // What the view model and the hero take from the view (either may be given from outside).
    Binding { target: view.viewModel; property: "coordinator"; value: view.coordinator }
    Binding { target: view.viewModel; property: "window"; value: view.Window.window }
    Binding {
        target: view.viewModel
        property: "windowSize"
        value: Qt.size(view.Window.width > 0 ? view.Window.width : view.width,
                       view.Window.height > 0 ? view.Window.height : view.height)
    }
    Binding { target: view.viewModel; property: "viewHeight"; value: view.height }
    Binding { target: view.hero; property: "view"; value: view.viewModel }
    Component.onCompleted: if (!view.coordinator) view.coordinator = view.HomeFocusScope.nearestCoordinator()
    Component.onDestruction: view.viewModel.coordinator = null

    CosmicShellBackdrop {
        objectName: "cosmicHomeBackdrop"
        anchors.fill: parent
        visible: view.drawBackdrop
    }

    Column {
        id: page
        anchors {
            fill: parent
            leftMargin: view.viewModel.paddingLeft
            topMargin: view.viewModel.paddingTop
            rightMargin: view.viewModel.paddingRight
        }
        spacing: 6

        // The hero's place; the hero itself comes from whoever drives it.
        Item {
            id: heroSlot
            objectName: "cosmicHeroSlot"
            width: parent.width
            height: view.viewModel.heroHeight
            CosmicHeroStage {
                objectName: "cosmicHeroStage"
                anchors.fill: parent
                hero: view.hero
            }
        }

        Row {
            width: parent.width
            height: view.viewModel.slotHeight
            CosmicStripGutterLabel {
                objectName: "cosmicGutter"
                height: parent.height
                label: view.viewModel.gutterLabel
                isLiveLane: view.viewModel.gutterIsLive
                isGenreLane: view.viewModel.gutterIsGenre
            }
            Flickable {
                id: lanes
                objectName: "cosmicLaneList"
                width: parent.width - 30
                height: parent.height
                clip: true
                interactive: false
                boundsBehavior: Flickable.StopAtBounds
                contentWidth: width
                contentHeight: laneColumn.height

                Column {
                    id: laneColumn
                    width: lanes.width
                    Repeater {
                        model: view.viewModel.laneSlots
                        delegate: CosmicHomeStripSlot {
                            id: slot
                            required property int laneId
                            required property bool shown
                            required property real slotHeight
                            required property bool autofocusFirst
                            required property int focusLaneAbove
                            required property int focusLaneBelow
                            readonly property bool activityLane: laneId === HomeLane.lastActivity
                                                                 || laneId === HomeLane.continueMovies
                            objectName: "cosmicLane" + laneId
                            lane: shown ? laneId : -1
                            coordinator: view.coordinator
                            width: laneColumn.width
                            height: shown ? slotHeight : 0
                            visible: shown
                            Loader {
                                width: parent.width
                                active: slot.shown
                                sourceComponent: slot.activityLane ? activityStrip : posterStrip
                            }
                            Component {
                                id: activityStrip
                                CosmicLastActivityStrip {
                                    width: slot.width
                                    model: slot.laneId === HomeLane.lastActivity
                                           ? view.sources.seriesActivity : view.sources.movieActivity
                                }
                            }
                            Component {
                                id: posterStrip
                                CosmicPosterStrip {
                                    readonly property bool live: slot.laneId === HomeLane.topChannels
                                    width: slot.width
                                    lane: slot.laneId
                                    covers: view.sources.covers(slot.laneId)
                                    autofocusFirst: slot.autofocusFirst
                                    focusLaneAbove: slot.focusLaneAbove
                                    focusLaneBelow: slot.focusLaneBelow
                                    liveBroadcastTiles: live
                                    dwellEnabled: live
                                    reserveWhenEmpty: slot.laneId === HomeLane.topMovies
                                                      || slot.laneId === HomeLane.topSeries
                                    topPadding: live ? 0 : 4
                                    onItemFocused: function(index) { view.coverFocused(covers, index) }
                                    onActivated: function(index) { view.coverActivated(covers, index) }
                                    onMenuRequested: function(index) { view.sources.toggleFavorite(covers, index) }
                                }
                            }
                        }
                    }
                }

                Connections {
                    target: view.viewModel
                    function onSyncScrollRequested(lane) {
                        const most = Math.max(0, laneColumn.height - lanes.height)
                        const jump = view.viewModel.scrollJumpValue(lane, lanes.contentY, most)
                        if (jump >= 0) lanes.contentY = jump
                    }
                }
            }
        }
    }
}
