import QtQuick
import Tarvio.Ui
import Tarvio.Sports

// The World Cup's group tables in one scrolling list: each group's name in gold (not
// focusable), then its rows; Up on the first row leaves the view above.
FocusScope {
    id: view
    property SportsStandingsViewModel page: null
    property var onRegisterFocus: null
    property var onFocusAbove: null

    function focusRow(rowIndex) {
        const line = view.page ? view.page.lineOfRow(rowIndex) : -1
        if (line < 0) return
        list.positionViewAtIndex(line, ListView.Contain)
        const item = list.itemAtIndex(line)
        if (item) item.forceActiveFocus()
    }
    function focusFirst() { if (view.page && view.page.rowCount > 0) view.focusRow(0) }
    function register() { if (view.onRegisterFocus) view.onRegisterFocus.call(null, view.focusFirst) }
    Component.onCompleted: view.register()
    Connections {
        target: view.page
        function onRowsReplaced() { view.register() }
    }

    ListView {
        id: list
        anchors.fill: parent
        clip: true
        spacing: 6
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        highlightFollowsCurrentItem: false
        model: view.page ? view.page.lines : null
        // A row's scope hands its focus to the row; a header's row is never focused.
        delegate: FocusScope {
            id: line
            required property bool header
            required property string groupLabel
            required property int rowIndex
            required property string rank
            required property string team
            required property string badge
            required property string played
            required property string goalDifference
            required property string points
            width: ListView.view.width
            height: line.header ? 30 : 44

            Text {
                objectName: "wcStandingsGroup"
                visible: line.header
                anchors { left: parent.left; leftMargin: 12; bottom: parent.bottom; bottomMargin: 4 }
                text: line.groupLabel
                textFormat: Text.PlainText
                color: FixedColors.gold
                font.pixelSize: 14
                font.weight: Font.ExtraBold
            }
            TvFocusable {
                id: row
                focus: true
                objectName: line.header ? "" : "wcStandings" + line.rowIndex
                visible: !line.header
                enabled: !line.header
                x: 6
                width: parent.width - 12
                height: 44
                subtleRing: true
                subtleRadius: 16
                focusedOverride: false
                playNavSound: false
                playSpatialSound: false
                SportHubFocusSurface {
                    anchors.fill: parent
                    radius: 16
                    focusedLook: row.activeFocus
                    Rectangle { anchors.fill: parent; radius: 16; color: FixedColors.light(row.activeFocus ? 0.10 : 0.04) }
                    Text {
                        x: 10; width: 28
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: line.rank
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 13
                        font.weight: Font.Bold
                    }
                    SportsNetworkBadge {
                        x: 44
                        anchors.verticalCenter: parent.verticalCenter
                        size: 26
                        decodeSize: 52
                        address: line.badge
                        name: line.team
                    }
                    Text {
                        anchors { verticalCenter: parent.verticalCenter; left: parent.left; leftMargin: 80; right: parent.right; rightMargin: 170 }
                        text: line.team
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: "white"
                        font.pixelSize: 13
                        font.weight: Font.Medium
                    }
                    Row {
                        anchors { verticalCenter: parent.verticalCenter; right: parent.right; rightMargin: 14 }
                        spacing: 8
                        Repeater {
                            model: [line.played, line.goalDifference, line.points]
                            Text {
                                required property string modelData
                                required property int index
                                width: 44
                                horizontalAlignment: Text.AlignHCenter
                                text: modelData
                                textFormat: Text.PlainText
                                color: index === 2 ? "white" : FixedColors.light(0.72)
                                font.pixelSize: 13
                                font.weight: index === 2 ? Font.ExtraBold : Font.Normal
                            }
                        }
                    }
                }
                Keys.onPressed: (event) => {
                    const target = view.page.rowKey(line.rowIndex, event.key, event.modifiers)
                    if (target === view.page.above) {
                        event.accepted = true
                        if (view.onFocusAbove) view.onFocusAbove.call(null)
                    } else if (target >= 0) {
                        event.accepted = true
                        view.focusRow(target)
                    }
                }
            }
        }
    }
}
