import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Home

// The home route: the cinematic view once its version test holds, else (and while the test still
// runs) the classic home: the destination cards, the continue card, then the genre section, in
// one vertical list whose lanes the coordinator walks; Up above the top lane returns to Replay
// TV. Both use the same coordinator.
FocusScope {
    id: home
    // The program's services, for the view models made here.
    property ServiceScope services
    property HomeScreenViewModel screen: HomeScreenViewModel { services: home.services }
    readonly property bool cosmic: screen.cosmic
    property HomeFocusCoordinator coordinator: HomeFocusCoordinator { cosmicMode: home.cosmic }
    readonly property bool tvLayout: true
    HomeFocusScope.coordinator: home.coordinator
    HomeFocusScope.focusNav: function() { if (home.classicShown) home.classicShown.focusNavEntry() }

    // The shell's primary-focus hook: the retry while the lists could not come, else the last or
    // first lane of the cinematic view, else Live TV.
    function focusPrimary() {
        if (catalogueNotice.shown) catalogueNotice.focusRetry()
        else home.focusContent()
    }
    function focusContent() {
        if (home.cosmic) home.coordinator.focusLastOrFirstLane()
        else if (home.classicShown) home.classicShown.focusPrimary()
    }

    Connections {
        target: home.screen
        function onPrimaryFocusRequested() { home.focusPrimary() }
    }

    Loader {
        id: cosmicView
        anchors.fill: parent
        active: home.cosmic
        focus: home.cosmic
        // After the lanes made their entries known.
        onLoaded: Qt.callLater.call(null, home.focusPrimary)
        sourceComponent: CosmicHomeView {
            services: home.services
            objectName: "cosmicHomeView"
            coordinator: home.coordinator
            focus: true
        }
    }

    Loader {
        id: classic
        anchors.fill: parent
        active: !home.cosmic
        focus: !home.cosmic
        onLoaded: Qt.callLater.call(null, home.focusPrimary)
        sourceComponent: classicHome
    }
    // The classic home while it is loaded.
    property ClassicHome classicShown: null

    Component {
        id: classicHome
        ClassicHome {
            Component.onCompleted: home.classicShown = this
            Component.onDestruction: if (home.classicShown === this) home.classicShown = null
        }
    }
    component ClassicHome: FocusScope {
        function focusPrimary() { nav.focusPrimary() }
        function focusNavEntry() { nav.focusNavEntryFromContent() }
        // The zap history is read again whenever the home shows.
        function refreshZapHistory() { classicSections.model.refreshZapHistory() }

        Rectangle {
            objectName: "classicHomePage"
            anchors.fill: parent
            color: home.screen.pageColor
        }
        // Without cinema backdrops the lanes lie on the home's own backdrop.
        TvHomeContentBackdrop {
            objectName: "classicHomeBackdrop"
            anchors.fill: parent
            visible: !home.screen.cinemaBackdrop
        }

        Flickable {
            id: list
            objectName: "classicHomeList"
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.height + 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                width: list.width
                HomePremiumNav {
                    services: home.services
                    id: nav
                    objectName: "homeNav"
                    width: parent.width
                    focusFirstStrip: function() { home.coordinator.focusFirstLane() }
                }
                HomeLastActivitySection {
                    services: home.services
                    objectName: "homeLastActivity"
                    width: parent.width
                    lane: HomeLane.heroContinue
                }
                HomeGenreBrowseSection {
                    services: home.services
                    objectName: "homeGenreSection"
                    width: parent.width
                    laneHeight: 180
                    itemWidth: 110
                    itemSpacing: 12
                    tvLayout: home.tvLayout
                }
                HomeClassicSections {
                    services: home.services
                    id: classicSections
                    objectName: "homeClassicSections"
                    width: parent.width
                    laneHeight: 180
                    itemWidth: 110
                    itemSpacing: 12
                }
            }
        }
    }
    // Over both homes, at the foot: what the cache holds stays in view above it.
    HomeCatalogueNotice {
        id: catalogueNotice
        objectName: "homeCatalogueNotice"
        services: home.services
        z: 10
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        width: Math.min(implicitWidth, parent.width - 48)
        leave: function() { home.focusContent() }
        takeFocus: home.activeFocus
    }
    onVisibleChanged: if (visible && home.classicShown) home.classicShown.refreshZapHistory()
    Component.onCompleted: Qt.callLater.call(null, home.focusPrimary)
}
