import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Sports

// The sports hub on "/sport": the title and tab bar (hidden while a match center is open), the
// selected tab's screen, and the match center over it.
FocusScope {
    id: shell
    property ServiceScope services
    property SportsHubShellViewModel model: SportsHubShellViewModel {
        services: shell.services
        window: shell.Window.window
    }
    // The shown tab's focus-first action and the control that registered it.
    property Item contentOwner: null
    property var contentFocusFirst: null

    function registerContentFocus(owner, action) {
        shell.contentOwner = owner
        shell.contentFocusFirst = action
    }
    function focusContentFirst() {
        if (shell.contentOwner !== null && shell.contentFocusFirst) shell.contentFocusFirst.call(null)
    }
    function focusTab(i) { tabBar.focusButton(i) }

    Connections {
        target: shell.model
        function onFocusContentRequested() { shell.focusContentFirst() }
        function onSelectedIndexChanged() { lostFocusTurn.restart() }
    }
    // A tab chosen from its content (a competition opening its standings) takes the focused item
    // with the old tab: the focus goes to the new tab's button, never nowhere.
    Timer {
        id: lostFocusTurn
        interval: 0
        onTriggered: {
            const item = shell.Window.activeFocusItem
            if (item === null || item === shell || item === tabBody) tabBar.focusSelected()
        }
    }
    Component.onCompleted: tabBar.focusSelected()

    Rectangle {
        anchors.fill: parent
        color: TvTheme.palette.backgroundDark
    }
    TvShellBackRegistration {
        back: function() { return shell.model.back() }
        leftEdge: function() { return shell.model.leftEdge() }
    }

    Column {
        id: head
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        spacing: 10
        visible: !shell.model.matchCenterOpen
        Text {
            objectName: "sportsHubTitle"
            text: shell.model.title
            textFormat: Text.PlainText
            color: TvTheme.palette.textPrimary
            font.pixelSize: 22
            font.weight: Font.DemiBold
        }
        SportsHubTabBar {
            id: tabBar
            width: parent.width
            height: 44
            model: shell.model
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: head.bottom; bottom: parent.bottom; margins: 12 }
        Loader {
            id: tabBody
            anchors.fill: parent
            // The body stays under an open match center, so its scroll and focus survive.
            sourceComponent: shell.model.selectedIndex === 0 ? liveTab
                           : shell.model.selectedIndex === 1 ? todayTab
                           : shell.model.selectedIndex === 2 ? competitionsTab : standingsTab
        }
    }
    Component {
        id: liveTab
        SportsLiveNowScreen {
            services: shell.services
            registerContentFocus: shell.registerContentFocus
            onFocusTabBar: shell.focusTab(0)
        }
    }
    Component {
        id: todayTab
        SportsTodayScreen {
            services: shell.services
            registerContentFocus: shell.registerContentFocus
            onFocusTabBar: shell.focusTab(1)
        }
    }
    Component {
        id: competitionsTab
        SportsCompetitionsScreen {
            services: shell.services
            registerContentFocus: shell.registerContentFocus
            onFocusTabBar: shell.focusTab(2)
        }
    }
    Component {
        id: standingsTab
        SportsStandingsScreen {
            services: shell.services
            registerContentFocus: shell.registerContentFocus
            onFocusTabBar: shell.focusTab(3)
        }
    }
    Loader {
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: parent.bottom }
        active: shell.model.matchCenterOpen
        focus: active
        sourceComponent: SportMatchCenterScreen {
            services: shell.services
            focus: true
        }
    }
}
