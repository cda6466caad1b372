import QtQuick
import Tarvio.Ui
import Tarvio.Sports

// The four hub tabs and the refresh button. Wide (720 and more): equal tabs and the refresh
// text; narrow: a sideways row of tabs at least 96 wide and the refresh icon alone.
Item {
    id: bar
    property SportsHubShellViewModel model: null
    readonly property bool wide: SportsHubLook.wide(bar.Window.window ? bar.Window.window.width : bar.width)
    implicitHeight: 44

    function focusButton(i) {
        if (i === 4) refresh.forceActiveFocus()
        else if (i >= 0 && i < 4) tabs.itemAt(i).forceActiveFocus()
    }
    function focusSelected() { bar.focusButton(Math.max(0, Math.min(3, bar.model ? bar.model.selectedIndex : 0))) }

    Flickable {
        id: strip
        anchors { left: parent.left; right: refresh.left; rightMargin: 8; top: parent.top; bottom: parent.bottom }
        clip: !bar.wide
        contentWidth: row.width
        interactive: !bar.wide
        boundsBehavior: Flickable.StopAtBounds
        Row {
            id: row
            spacing: 8
            Repeater {
                id: tabs
                model: bar.model ? bar.model.tabLabels : []
                TvFocusable {
                    id: tab
                    required property int index
                    required property string modelData
                    readonly property bool selected: bar.model !== null && bar.model.selectedIndex === tab.index
                    objectName: "sportsHubTab" + tab.index
                    width: bar.wide ? (strip.width - 24) / 4 : Math.max(96, label.implicitWidth + 28)
                    height: 44
                    focusedOverride: false
                    onActiveFocusChanged: if (activeFocus && !bar.wide) {
                        const left = tab.x, right = tab.x + tab.width
                        if (left < strip.contentX) strip.contentX = left
                        else if (right > strip.contentX + strip.width) strip.contentX = right - strip.width
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: FixedColors.light(tab.selected && tab.activeFocus ? 0.18 : tab.selected ? 0.12 : tab.activeFocus ? 0.10 : 0.04)
                        border.width: tab.activeFocus ? 2 : 1
                        border.color: tab.activeFocus ? AppTheme.withAlpha(FixedColors.focusRing, 0.85)
                                     : tab.selected ? FixedColors.light(0.22) : TvTheme.palette.divider
                        Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutCubic } }
                    }
                    Text {
                        id: label
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, parent.width - 16)
                        text: tab.modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: tab.selected || tab.activeFocus ? "white" : TvTheme.palette.textSecondary
                        font.pixelSize: 13
                        font.weight: tab.selected || tab.activeFocus ? Font.ExtraBold : Font.Medium
                    }
                    Keys.onPressed: (event) => {
                        const target = bar.model.tabKey(tab.index, event.key, event.modifiers)
                        if (target === -1) return
                        event.accepted = true
                        if (target >= 0) bar.focusButton(target)
                    }
                }
            }
        }
    }
    TvFocusable {
        id: refresh
        objectName: "sportsHubRefresh"
        anchors { right: parent.right; top: parent.top }
        height: 44
        width: bar.wide ? refreshRow.implicitWidth + 24 : 44
        focusedOverride: false
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: FixedColors.light(refresh.activeFocus ? 0.14 : 0.06)
            border.width: refresh.activeFocus ? 2 : 1
            border.color: refresh.activeFocus ? AppTheme.withAlpha(FixedColors.focusRing, 0.85) : TvTheme.palette.divider
            Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutCubic } }
        }
        Row {
            id: refreshRow
            anchors.centerIn: parent
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "⟳"
                textFormat: Text.PlainText
                color: refresh.activeFocus ? "white" : TvTheme.palette.textSecondary
                font.pixelSize: bar.wide ? 18 : 22
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: bar.wide
                text: bar.model ? bar.model.refreshText : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: refresh.activeFocus ? "white" : TvTheme.palette.textSecondary
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }
        Keys.onPressed: (event) => {
            const target = bar.model.refreshKey(event.key, event.modifiers)
            if (target === -1) return
            event.accepted = true
            if (target >= 0) bar.focusButton(target)
        }
    }
}
