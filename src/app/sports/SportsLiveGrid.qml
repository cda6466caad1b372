import QtQuick
import Tarvio.Ui
import Tarvio.Sports

// The live cards in one or two columns; the arrows move between them, Up on the top row goes to
// the tab bar, Left in the first column passes on to the shell, OK plays or opens the match.
GridView {
    id: grid
    property SportsLiveGridViewModel page: null
    property var registerContentFocus: null
    signal focusTabBar()

    readonly property int columns: grid.page ? grid.page.columns : 1
    readonly property int tileHeight: grid.page ? grid.page.cardHeight : 240
    clip: true
    topMargin: 8
    cellWidth: Math.floor(grid.width / grid.columns)
    cellHeight: grid.tileHeight + 10
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    highlightFollowsCurrentItem: false
    onContentYChanged: if (grid.page) grid.page.scrollOffset = grid.contentY - grid.originY + grid.topMargin

    // The card's delegate takes the focus; the grid scrolls only as its keys say.
    function focusCard(index) {
        if (!grid.itemAtIndex(index)) grid.positionViewAtIndex(index, GridView.Contain)
        const item = grid.itemAtIndex(index)
        if (item) item.forceActiveFocus()
    }
    function focusFirst() { if (grid.count > 0) grid.focusCard(0) }
    function scrollTo(offset) {
        const maxY = Math.max(0, grid.contentHeight + grid.topMargin - grid.height)
        grid.contentY = Math.min(Math.max(0, offset), maxY) + grid.originY - grid.topMargin
    }
    function register() { if (grid.registerContentFocus) grid.registerContentFocus.call(null, grid, grid.focusFirst) }
    Component.onCompleted: grid.register()

    Connections {
        target: grid.page
        function onEventsReplaced() { grid.register() }
        function onRestoreRequested(index, offset) {
            restoreTurn.index = index
            restoreTurn.offset = offset
            restoreTurn.restart()
        }
    }
    // One turn later, so the delegates of a new list exist.
    Timer {
        id: restoreTurn
        property int index: 0
        property real offset: 0
        interval: 0
        onTriggered: {
            if (restoreTurn.offset > 0) grid.scrollTo(restoreTurn.offset)
            else grid.positionViewAtIndex(restoreTurn.index, GridView.Contain)
            grid.focusCard(restoreTurn.index)
        }
    }

    model: grid.page ? grid.page.cards : null
    delegate: FocusScope {
        id: cell
        required property int index
        required property string homeTeam
        required property string awayTeam
        required property string score
        required property string minute
        required property string league
        required property string contextLine
        required property string statusText
        required property color statusBackground
        required property color statusColor
        required property bool statusGlow
        required property bool worldCup
        required property bool dimmed
        required property string picture
        required property color gradientFrom
        required property color gradientTo
        required property color borderColor
        required property bool tvBadge
        required property string tvBadgeText
        required property color tvBadgeColor
        required property var channelLines
        width: grid.cellWidth
        height: grid.cellHeight

        SportsEventTile {
            id: card
            focus: true
            objectName: "sportsLive" + cell.index
            x: 12
            width: cell.width - 24
            height: grid.tileHeight
            live: true
            homeTeam: cell.homeTeam
            awayTeam: cell.awayTeam
            score: cell.score
            minute: cell.minute
            league: cell.league
            contextLine: cell.contextLine
            statusText: cell.statusText
            statusBackground: cell.statusBackground
            statusColor: cell.statusColor
            statusGlow: cell.statusGlow
            worldCup: cell.worldCup
            dimmed: cell.dimmed
            picture: cell.picture
            gradientFrom: cell.gradientFrom
            gradientTo: cell.gradientTo
            borderColor: cell.borderColor
            tvBadge: cell.tvBadge
            tvBadgeText: cell.tvBadgeText
            tvBadgeColor: cell.tvBadgeColor
            channelLines: cell.channelLines
            Keys.onPressed: (event) => {
                if (event.isAutoRepeat && event.key !== Qt.Key_Up && event.key !== Qt.Key_Down
                        && event.key !== Qt.Key_Left && event.key !== Qt.Key_Right) return
                const target = grid.page.key(cell.index, event.key, event.modifiers)
                if (target === grid.page.toTabBar) {
                    event.accepted = true
                    grid.focusTabBar()
                } else if (target >= 0) {
                    event.accepted = true
                    const y = grid.page.scrollFor(target, grid.contentY - grid.originY, grid.height,
                                                   Math.max(0, grid.contentHeight + grid.topMargin - grid.height))
                    if (y >= 0) grid.scrollTo(y)
                    grid.focusCard(target)
                }
            }
            onPressed: grid.page.play(cell.index)
        }
    }
}
