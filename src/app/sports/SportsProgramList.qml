import QtQuick
import Tarvio.Ui
import Tarvio.Sports

// Today's programme: the soon and later headings over their programme cards; Up and Down move
// between the cards, Up on the first goes to the tab bar, OK opens the match center.
ListView {
    id: list
    property SportsProgramListViewModel page: null
    property var registerContentFocus: null
    signal focusTabBar()

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    highlightFollowsCurrentItem: false
    onContentYChanged: if (list.page) list.page.scrollOffset = list.contentY - list.originY

    readonly property real maxOffset: Math.max(0, list.contentHeight - list.height)
    function scrollTo(offset) { list.contentY = Math.min(Math.max(0, offset), list.maxOffset) + list.originY }
    // The row's delegate takes the focus; the list scrolls only as its keys say.
    function focusEvent(eventIndex) {
        const row = list.page.rowOf(eventIndex)
        if (row < 0) return
        if (!list.itemAtIndex(row)) list.positionViewAtIndex(row, ListView.Contain)
        const item = list.itemAtIndex(row)
        if (item) item.forceActiveFocus()
    }
    // The jump a key asks for, then the focus. Run in the list's scope: the jump may release the
    // delegate whose key asked, and the estimate (headings are shorter than cards) may leave the
    // card outside the view, which then shows it whole.
    function moveTo(eventIndex) {
        list.scrollTo(list.page.scrollFor(eventIndex, list.maxOffset))
        const row = list.page.rowOf(eventIndex)
        const item = list.itemAtIndex(row)
        if (!item || item.y < list.contentY || item.y + item.height > list.contentY + list.height)
            list.positionViewAtIndex(row, ListView.Contain)
        list.focusEvent(eventIndex)
    }
    function focusFirst() { if (list.page && list.page.eventCount > 0) list.focusEvent(0) }
    function register() { if (list.registerContentFocus) list.registerContentFocus.call(null, list, list.focusFirst) }
    Component.onCompleted: list.register()

    Connections {
        target: list.page
        function onEventsReplaced() { list.register() }
        function onRestoreRequested(eventIndex, offset) {
            restoreTurn.eventIndex = eventIndex
            restoreTurn.offset = offset
            restoreTurn.restart()
        }
    }
    Timer {
        id: restoreTurn
        property int eventIndex: 0
        property real offset: 0
        interval: 0
        onTriggered: {
            if (restoreTurn.offset > 0) list.scrollTo(restoreTurn.offset)
            else list.positionViewAtIndex(list.page.rowOf(restoreTurn.eventIndex), ListView.Contain)
            list.focusEvent(restoreTurn.eventIndex)
        }
    }

    model: list.page ? list.page.rows : null
    delegate: FocusScope {
        id: row
        required property int index
        required property bool heading
        required property string headingText
        required property bool spaceAbove
        required property int eventIndex
        required property bool dimmed
        required property string clock
        required property string teams
        required property string league
        required property string homeBadge
        required property string awayBadge
        required property string homeTeam
        required property string awayTeam
        width: list.width
        height: row.heading ? title.implicitHeight + (row.spaceAbove ? 18 : 0) + 8 : 154

        Text {
            id: title
            visible: row.heading
            x: 24
            y: row.spaceAbove ? 18 : 0
            text: row.headingText
            textFormat: Text.PlainText
            color: TvTheme.palette.textPrimary
            font.pixelSize: 17
            font.weight: Font.ExtraBold
            font.letterSpacing: 0.3
        }
        SportsEventTile {
            id: card
            focus: true
            objectName: row.heading ? "" : "sportsProgram" + row.eventIndex
            visible: !row.heading
            enabled: !row.heading
            // Room for the focused card's growth inside the clipped list.
            width: parent.width - 48
            x: 24
            height: 144
            live: false
            dimmed: row.dimmed
            clock: row.clock
            teams: row.teams
            league: row.league
            homeTeam: row.homeTeam
            awayTeam: row.awayTeam
            homeBadge: row.homeBadge
            awayBadge: row.awayBadge
            Keys.onPressed: (event) => {
                const target = list.page.key(row.eventIndex, event.key, event.modifiers)
                if (target === list.page.toTabBar) {
                    event.accepted = true
                    list.focusTabBar()
                } else if (target >= 0) {
                    event.accepted = true
                    list.moveTo(target)
                }
            }
            onPressed: list.page.open(row.eventIndex)
        }
    }
}
