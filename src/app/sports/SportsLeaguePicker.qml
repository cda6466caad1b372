import QtQuick
import Tarvio.Ui
import Tarvio.Sports

// The row of league chips over the standings: Left and Right choose the neighbour at once, Up
// goes to the tab bar, Down to the table below; the selected chip wears its league's gradient.
ListView {
    id: picker
    property SportsStandingsViewModel page: null
    property var registerContentFocus: null
    signal focusTabBar()
    signal focusBelow()

    height: 48
    orientation: ListView.Horizontal
    spacing: 8
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    highlightFollowsCurrentItem: false

    function focusChip(index) {
        picker.positionViewAtIndex(index, ListView.Contain)
        const item = picker.itemAtIndex(index)
        if (item) item.forceActiveFocus()
    }
    function focusFirst() {
        const index = picker.page ? picker.page.firstChip() : -1
        if (index >= 0) picker.focusChip(index)
    }
    function register() { if (picker.registerContentFocus) picker.registerContentFocus.call(null, picker, picker.focusFirst) }
    Component.onCompleted: picker.register()
    Connections {
        target: picker.page
        function onChipsReplaced() { picker.register() }
    }

    model: picker.page ? picker.page.chips : null
    delegate: TvFocusable {
        id: chip
        required property int index
        required property string leagueId
        required property string name
        required property string badge
        required property bool selected
        required property color gradientFrom
        required property color gradientTo
        objectName: "standingsLeague" + chip.index
        width: content.implicitWidth + 24
        height: 48
        subtleRing: true
        subtleRadius: 16
        playNavSound: false
        playSpatialSound: false

        SportsGradientItem {
            anchors.fill: parent
            radius: 16
            from: chip.selected ? chip.gradientFrom
                                : AppTheme.withAlpha(TvTheme.palette.surfaceCard, 0.9)
            to: chip.selected ? chip.gradientTo
                              : AppTheme.withAlpha(TvTheme.palette.surfaceCard, 0.9)
            borderWidth: 1
            borderColor: chip.selected
                         ? AppTheme.withAlpha(TvTheme.palette.primaryRed, 0.7)
                         : AppTheme.withAlpha(TvTheme.palette.divider, 0.7)
        }
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            SportsNetworkBadge {
                anchors.verticalCenter: parent.verticalCenter
                size: 24
                decodeSize: 48
                address: chip.badge
                name: chip.name
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.name
                textFormat: Text.PlainText
                color: chip.selected ? "white" : TvTheme.palette.textSecondary
                font.pixelSize: 12
                font.weight: chip.selected ? Font.Bold : Font.Medium
            }
        }
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Down) {
                event.accepted = true
                picker.focusBelow()
                return
            }
            const target = picker.page.chipKey(chip.index, event.key, event.modifiers)
            if (target === picker.page.toTabBar) {
                event.accepted = true
                picker.focusTabBar()
            } else if (target >= 0) {
                event.accepted = true
                picker.focusChip(target)
            }
        }
        onPressed: picker.page.chooseChip(chip.index)
    }
}
