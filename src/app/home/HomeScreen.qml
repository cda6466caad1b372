import QtQuick
import Tarvio.Ui
import Tarvio.Home

// The home route. The classic home: the destination cards, the continue card, then the genre
// section, in one vertical list whose lanes one coordinator walks; Up above the top lane returns
// to Replay TV.
// The primary focus is Live TV. The cinematic view takes the route once its version test holds.
FocusScope {
    id: home
    property HomeFocusCoordinator coordinator: HomeFocusCoordinator { cosmicMode: false }
    readonly property bool tvLayout: true
    HomeFocusScope.coordinator: home.coordinator
    HomeFocusScope.focusNav: function() { nav.focusNavEntryFromContent() }

    // The shell's primary-focus hook.
    function focusPrimary() { nav.focusPrimary() }

    Rectangle {
        anchors.fill: parent
        color: "#050508"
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
                id: nav
                objectName: "homeNav"
                width: parent.width
                focusFirstStrip: function() { home.coordinator.focusFirstLane() }
            }
            HomeLastActivitySection {
                objectName: "homeLastActivity"
                width: parent.width
                lane: HomeLane.heroContinue
            }
            HomeGenreBrowseSection {
                objectName: "homeGenreSection"
                width: parent.width
                laneHeight: 180
                itemWidth: 110
                itemSpacing: 12
                tvLayout: home.tvLayout
            }
            HomeClassicSections {
                id: classicSections
                objectName: "homeClassicSections"
                width: parent.width
                laneHeight: 180
                itemWidth: 110
                itemSpacing: 12
            }
        }
    }
    // The zap history is read again whenever the home shows.
    onVisibleChanged: if (visible) classicSections.model.refreshZapHistory()
    Component.onCompleted: Qt.callLater(home.focusPrimary)
}
