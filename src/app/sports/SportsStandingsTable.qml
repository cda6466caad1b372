import QtQuick
import Tarvio.Ui
import Tarvio.Sports

// A league table: the zones' legend, the column titles and one focusable row per team, its zone
// on the left edge; Up on the first row leaves the table above, Down on the last passes on.
FocusScope {
    id: table
    property SportsStandingsViewModel page: null
    property var onRegisterFocus: null
    property var onFocusAbove: null

    function focusRow(rowIndex) {
        list.positionViewAtIndex(rowIndex, ListView.Contain)
        const item = list.itemAtIndex(rowIndex)
        if (item) item.forceActiveFocus()
    }
    function focusFirst() { if (list.count > 0) table.focusRow(0) }
    function register() { if (table.onRegisterFocus) table.onRegisterFocus.call(null, table.focusFirst) }
    Component.onCompleted: table.register()
    Connections {
        target: table.page
        function onRowsReplaced() { table.register() }
    }

    Column {
        id: head
        width: parent.width
        spacing: 8
        Row {
            spacing: 18
            Repeater {
                model: [{ label: "Lider", tint: FixedColors.gold }, { label: "UCL", tint: FixedColors.qualifyBlue },
                        { label: "Retrogradare", tint: FixedColors.relegationRed }]
                Row {
                    required property var modelData
                    spacing: 6
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8; height: 8; radius: 4
                        color: parent.modelData.tint
                    }
                    Text {
                        objectName: "standingsLegend" + parent.modelData.label
                        text: parent.modelData.label
                        textFormat: Text.PlainText
                        color: TvTheme.palette.textSecondary
                        font.pixelSize: 11
                    }
                }
            }
        }
        Item {
            width: parent.width
            height: 22
            Text { x: 16; width: 32; text: "#"; textFormat: Text.PlainText; color: TvTheme.palette.textSecondary; font.pixelSize: 11; font.weight: Font.Bold }
            Text { x: 100; text: "Echipă"; textFormat: Text.PlainText; color: TvTheme.palette.textSecondary; font.pixelSize: 11; font.weight: Font.Bold }
            Text { anchors.right: parent.right; anchors.rightMargin: 86; width: 40; horizontalAlignment: Text.AlignHCenter; text: "M"; textFormat: Text.PlainText; color: TvTheme.palette.textSecondary; font.pixelSize: 11; font.weight: Font.Bold }
            Text { anchors.right: parent.right; anchors.rightMargin: 24; width: 48; horizontalAlignment: Text.AlignHCenter; text: "Pts"; textFormat: Text.PlainText; color: TvTheme.palette.textSecondary; font.pixelSize: 11; font.weight: Font.Bold }
        }
    }
    ListView {
        id: list
        anchors { left: parent.left; right: parent.right; top: head.bottom; bottom: parent.bottom; topMargin: 6 }
        clip: true
        spacing: 6
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        highlightFollowsCurrentItem: false
        model: table.page ? table.page.lines : null
        delegate: TvFocusable {
            id: row
            required property int index
            required property string rank
            required property bool trophy
            required property color rankColor
            required property color accent
            required property bool champion
            required property string team
            required property string badge
            required property string played
            required property string points
            objectName: "standingsRow" + row.index
            x: 6
            width: ListView.view.width - 12
            height: 48
            subtleRing: true
            subtleRadius: 16
            focusedOverride: false
            playNavSound: false
            playSpatialSound: false

            SportHubFocusSurface {
                anchors.fill: parent
                radius: 16
                focusedLook: row.activeFocus
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: FixedColors.light(row.activeFocus ? 0.10 : 0.04)
                }
                Rectangle {
                    objectName: "standingsZone"
                    width: 4
                    height: parent.height
                    color: row.accent
                }
                Text {
                    x: 10
                    width: 32
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: row.trophy ? "🏆" : row.rank
                    textFormat: Text.PlainText
                    color: row.rankColor
                    font.pixelSize: 13
                    font.weight: Font.Bold
                }
                SportsNetworkBadge {
                    x: 52
                    anchors.verticalCenter: parent.verticalCenter
                    size: 36
                    decodeSize: 72
                    address: row.badge
                    name: row.team
                }
                Text {
                    anchors { verticalCenter: parent.verticalCenter; left: parent.left; leftMargin: 100; right: parent.right; rightMargin: 140 }
                    text: row.team
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 13
                    font.weight: row.champion ? Font.ExtraBold : Font.Medium
                }
                Text {
                    anchors { verticalCenter: parent.verticalCenter; right: parent.right; rightMargin: 80 }
                    width: 40
                    horizontalAlignment: Text.AlignHCenter
                    text: row.played
                    textFormat: Text.PlainText
                    color: FixedColors.light(0.72)
                    font.pixelSize: 13
                }
                Text {
                    anchors { verticalCenter: parent.verticalCenter; right: parent.right; rightMargin: 18 }
                    width: 48
                    horizontalAlignment: Text.AlignHCenter
                    text: row.points
                    textFormat: Text.PlainText
                    color: row.champion ? FixedColors.gold : "white"
                    font.pixelSize: 14
                    font.weight: Font.ExtraBold
                }
            }
            Keys.onPressed: (event) => {
                const target = table.page.rowKey(row.index, event.key, event.modifiers)
                if (target === table.page.above) {
                    event.accepted = true
                    if (table.onFocusAbove) table.onFocusAbove.call(null)
                } else if (target >= 0) {
                    event.accepted = true
                    table.focusRow(target)
                }
            }
        }
    }
}
