import QtQuick
import Tarvio.Ui
import Tarvio.Radio

// The row above a chosen country's or genre's stations on a narrow screen: OK goes back to the
// list, Left to the shell's rail.
Item {
    id: tile
    property RadioScreenViewModel page
    property string mark
    // A genre's icon in place of the mark.
    property string icon
    property string title
    readonly property color warm: tile.page ? tile.page.chips.ringColor : "transparent"
    implicitHeight: 52

    function focusTile() { row.forceActiveFocus() }

    TvFocusable {
        id: row
        objectName: "radioBackTile"
        anchors.fill: parent
        subtleRing: true
        subtleRadius: 12
        focusColor: tile.warm
        onPressed: if (tile.page && tile.page.browser) tile.page.browser.clearSelection()
        Keys.onPressed: (event) => {
            if (event.key !== Qt.Key_Left) return
            event.accepted = true
            tile.page.leftToRail()
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: FixedColors.light(row.activeFocus ? 0.1 : 0.04)
        }
        RadioBarIcon {
            anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
            visible: tile.icon.length > 0
            width: 22
            height: 22
            kind: tile.icon
            color: TvTheme.palette.textPrimary
        }
        Text {
            id: lead
            anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
            width: tile.icon.length > 0 ? 22 : implicitWidth
            visible: tile.icon.length === 0
            text: tile.mark
            textFormat: Text.PlainText
            color: TvTheme.palette.textPrimary
            font.pixelSize: 22
        }
        Text {
            objectName: "radioBackTitle"
            anchors { left: lead.right; leftMargin: 10; right: arrow.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
            text: tile.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: TvTheme.palette.textPrimary
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        Text {
            id: arrow
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            text: "←"
            textFormat: Text.PlainText
            color: TvTheme.palette.textSecondary
            font.pixelSize: 18
        }
    }
}
