import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Sports

// The standings tab: the league picker, then the selected league's table, the World Cup's group
// tables, the loading text or the empty state. Up on a table's first row returns to the picker's
// selected chip.
Item {
    id: screen
    property ServiceScope services
    property var registerContentFocus: null
    signal focusTabBar()
    property SportsStandingsViewModel model: SportsStandingsViewModel { services: screen.services }
    // The focus-first action of the table below the picker; none until one registers.
    property var tableFocusFirst: null

    function storeTableFocus(action) { screen.tableFocusFirst = action }
    function focusTable() { if (screen.tableFocusFirst) screen.tableFocusFirst.call(null) }
    function focusPicker() { picker.focusFirst() }

    SportsLeaguePicker {
        id: picker
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 4 }
        page: screen.model
        registerContentFocus: screen.registerContentFocus
        onFocusTabBar: screen.focusTabBar()
        onFocusBelow: screen.focusTable()
    }
    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: picker.bottom; bottom: parent.bottom; topMargin: 12 }
        readonly property int shown: screen.model.shown
        Text {
            objectName: "sportsStandingsState"
            anchors.centerIn: parent
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: body.shown === SportsStandingsViewModel.Loading
                     || body.shown === SportsStandingsViewModel.WorldCupUnavailable
            text: screen.model.stateText
            textFormat: Text.PlainText
            color: TvTheme.palette.textSecondary
            font.pixelSize: 15
        }
        SportsEmptyState {
            anchors.fill: parent
            visible: body.shown === SportsStandingsViewModel.Empty
            text: body.shown === SportsStandingsViewModel.Empty ? screen.model.stateText : ""
        }
        Loader {
            anchors.fill: parent
            active: body.shown === SportsStandingsViewModel.Table
            onActiveChanged: if (!active) screen.tableFocusFirst = null
            sourceComponent: SportsStandingsTable {
                page: screen.model
                onRegisterFocus: screen.storeTableFocus
                onFocusAbove: screen.focusPicker
            }
        }
        Loader {
            anchors.fill: parent
            active: body.shown === SportsStandingsViewModel.Groups
            sourceComponent: SportsWorldCupStandingsView {
                page: screen.model
                onRegisterFocus: screen.storeTableFocus
                onFocusAbove: screen.focusPicker
            }
        }
    }
}
