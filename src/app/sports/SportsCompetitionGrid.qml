import QtQuick
import Tarvio.Ui
import Tarvio.Sports

// The featured competitions in two or three columns; the arrows move between the tiles, Up on the
// top row goes to the tab bar (never to the hero above), Left in the first column passes on to
// the shell, OK chooses.
GridView {
    id: grid
    property SportsCompetitionsViewModel page: null
    property var registerContentFocus: null
    signal focusTabBar()

    readonly property int columns: grid.page ? grid.page.columns : 2
    clip: true
    topMargin: 8
    cellWidth: Math.floor(grid.width / grid.columns)
    cellHeight: (grid.page ? grid.page.tileHeight : 164) + 10
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    highlightFollowsCurrentItem: false

    function focusTile(index) {
        if (!grid.itemAtIndex(index)) grid.positionViewAtIndex(index, GridView.Contain)
        const item = grid.itemAtIndex(index)
        if (item) item.forceActiveFocus()
    }
    function focusFirst() { if (grid.count > 0) grid.focusTile(0) }
    function scrollTo(offset) {
        const maxY = Math.max(0, grid.contentHeight + grid.topMargin - grid.height)
        grid.contentY = Math.min(Math.max(0, offset), maxY) + grid.originY - grid.topMargin
    }
    function register() { if (grid.registerContentFocus) grid.registerContentFocus.call(null, grid, grid.focusFirst) }
    Component.onCompleted: grid.register()
    Connections {
        target: grid.page
        function onTilesReplaced() { grid.register() }
    }

    model: grid.page ? grid.page.tiles : null
    delegate: FocusScope {
        id: cell
        required property int index
        required property string leagueId
        required property string name
        required property string sport
        required property string badge
        required property string picture
        required property string blurredBadge
        required property bool worldCup
        required property var gradientColors
        required property var gradientStops
        width: grid.cellWidth
        height: grid.cellHeight

        SportsCompetitionTile {
            focus: true
            objectName: "sportsLeague" + cell.index
            x: 5
            width: cell.width - 10
            height: grid.page ? grid.page.tileHeight : 164
            leagueId: cell.leagueId
            name: cell.name
            sport: cell.sport
            badge: cell.badge
            picture: cell.picture
            blurredBadge: cell.blurredBadge
            worldCup: cell.worldCup
            gradientColors: cell.gradientColors
            gradientStops: cell.gradientStops
            Keys.onPressed: (event) => {
                const target = grid.page.key(cell.index, event.key, event.modifiers)
                if (target === grid.page.toTabBar) {
                    event.accepted = true
                    grid.focusTabBar()
                } else if (target === grid.page.chosen) {
                    event.accepted = true
                } else if (target >= 0) {
                    event.accepted = true
                    const y = grid.page.scrollFor(target, grid.contentY - grid.originY, grid.height,
                                                  Math.max(0, grid.contentHeight + grid.topMargin - grid.height))
                    if (y >= 0) grid.scrollTo(y)
                    grid.focusTile(target)
                }
            }
            onPressed: grid.page.choose(cell.index)
        }
    }
}
