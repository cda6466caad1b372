import QtQuick
import Tarvio.Live
import Tarvio.Ui

// The guide transparency sheet: the details and bar percentages over a very light barrier, so
// the player and both backdrops stay visible behind it. Back or a tap on the barrier closes it
// without storing; "Aplică" stores.
FocusScope {
    id: root
    property EpgTransparencySheetState sheet
    property int sheetId
    property TvSheetHost host
    readonly property bool compact: sheet ? sheet.compact : false
    anchors.fill: parent

    function close() { if (root.host) root.host.dismiss(root.sheetId) }

    Rectangle {
        objectName: "transparencyBarrier"
        anchors.fill: parent
        color: FixedColors.shade(0.12)
        MouseArea {
            anchors.fill: parent
            onClicked: root.close()
        }
    }

    component PercentRow: Item {
        id: row
        property string label
        property int value
        property bool current
        property var changeCallback
        width: parent ? parent.width : 0
        height: rowColumn.implicitHeight + 16
        Keys.onPressed: (event) => event.accepted = root.sheet.key(event.key)

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: row.current ? AppTheme.palette.surfaceCard : "transparent"
            border.width: row.current ? 2 : 1
            border.color: row.current ? AppTheme.palette.accentGold : AppTheme.palette.divider
        }
        Column {
            id: rowColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 12
            spacing: 6
            Item {
                width: parent.width
                height: rowLabel.implicitHeight
                Text {
                    id: rowLabel
                    text: row.label
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: AppTheme.palette.textPrimary
                }
                Text {
                    anchors.right: parent.right
                    text: row.value + "%"
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.bold: row.current
                    font.family: "monospace"
                    color: row.current ? AppTheme.palette.accentGold : AppTheme.palette.textSecondary
                }
            }
            // A bar filled to the value; in the touch layout it is dragged like a slider.
            Rectangle {
                id: track
                width: parent.width
                height: root.compact ? 10 : 6
                radius: height / 2
                color: AppTheme.palette.divider
                Rectangle {
                    width: track.width * row.value / 100
                    height: track.height
                    radius: track.radius
                    color: row.current ? AppTheme.palette.accentGold : AppTheme.palette.textSecondary
                }
                Rectangle {
                    visible: root.compact
                    x: track.width * row.value / 100 - width / 2
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    radius: 10
                    color: AppTheme.palette.accentGold
                }
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -10
                    enabled: root.compact
                    function set(x) { row.changeCallback.call(null, Math.round(Math.max(0, Math.min(1, (x - 10) / track.width)) * 100)) }
                    onPressed: (mouse) => set(mouse.x)
                    onPositionChanged: (mouse) => set(mouse.x)
                }
            }
            Text {
                text: "0% opac · 100% invizibil"
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: AppTheme.palette.textSecondary
            }
        }
    }

    TvModalKeyShell {
        id: shell
        objectName: "transparencySheet"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: panel.height
        onCloseRequested: root.close()

        Rectangle {
            id: panel
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            width: Math.min(root.width, 620)
            // A short window scrolls the content, so "Aplică" stays reachable.
            height: Math.min(content.implicitHeight + 40, root.height * 0.9)
            radius: 18
            color: AppTheme.palette.backgroundElevated
            opacity: 0.97
            clip: true
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: parent.radius
                color: parent.color
            }
            // Compact: a drag down on the handle closes the sheet.
            Rectangle {
                visible: root.compact
                anchors.horizontalCenter: parent.horizontalCenter
                y: 8
                width: 44
                height: 4
                radius: 2
                color: AppTheme.palette.divider
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -16
                    property real startY: 0
                    onPressed: (mouse) => startY = mouse.y
                    onReleased: (mouse) => { if (mouse.y - startY > 60) root.close() }
                }
            }

            Flickable {
                id: scroller
                anchors.fill: parent
                anchors.margins: 20
                contentHeight: content.implicitHeight
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: content
                    width: scroller.width
                    spacing: 12
                    visible: root.sheet ? root.sheet.hasPreview : false

                    Text {
                        text: "Transparență bare EPG"
                        textFormat: Text.PlainText
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                        color: AppTheme.palette.textPrimary
                    }
                    Text {
                        width: content.width
                        text: root.sheet ? root.sheet.hint : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: AppTheme.palette.textSecondary
                    }
                    PercentRow {
                        id: detailsRow
                        objectName: "transparencyDetailsRow"
                        label: "Detalii emisiune (sus)"
                        value: root.sheet ? root.sheet.detailsPercent : 0
                        current: root.sheet ? root.sheet.focusRow === EpgTransparencySheetState.Details : false
                        focus: current
                        changeCallback: (v) => root.sheet.setDetails(v)
                        onActiveFocusChanged: if (activeFocus) scroller.contentY = Math.max(0, y - 8)
                    }
                    PercentRow {
                        id: barRow
                        objectName: "transparencyBarRow"
                        label: "Bară EPG (jos)"
                        value: root.sheet ? root.sheet.barPercent : 0
                        current: root.sheet ? root.sheet.focusRow === EpgTransparencySheetState.Bar : false
                        focus: current
                        changeCallback: (v) => root.sheet.setBar(v)
                        onActiveFocusChanged: if (activeFocus) scroller.contentY = Math.max(0, Math.min(y - 8, scroller.contentHeight - scroller.height))
                    }
                    Text {
                        visible: text.length > 0
                        width: content.width
                        text: root.sheet ? root.sheet.failure : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: FixedColors.errorText
                    }
                    Rectangle {
                        id: applyButton
                        objectName: "transparencyApply"
                        readonly property bool current: root.sheet ? root.sheet.focusRow === EpgTransparencySheetState.Apply : false
                        width: content.width
                        height: 44
                        radius: 10
                        focus: current
                        opacity: root.sheet && root.sheet.saving ? 0.6 : 1
                        color: current ? AppTheme.palette.accentGold : AppTheme.palette.surfaceCard
                        border.width: current ? 2 : 0
                        border.color: AppTheme.palette.accentGold
                        Keys.onPressed: (event) => event.accepted = root.sheet.key(event.key)
                        onActiveFocusChanged: if (activeFocus) scroller.contentY = Math.max(0, scroller.contentHeight - scroller.height)
                        Text {
                            anchors.centerIn: parent
                            visible: !(root.sheet && root.sheet.saving)
                            text: "Aplică"
                            textFormat: Text.PlainText
                            font.pixelSize: 15
                            font.bold: true
                            color: applyButton.current ? AppTheme.palette.backgroundDark : AppTheme.palette.textPrimary
                        }
                        Row {
                            anchors.centerIn: parent
                            visible: root.sheet ? root.sheet.saving : false
                            spacing: 6
                            Repeater {
                                model: 3
                                Rectangle { width: 6; height: 6; radius: 3; color: AppTheme.palette.textPrimary }
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            enabled: root.sheet ? !root.sheet.saving : false
                            onClicked: {
                                root.sheet.focus(EpgTransparencySheetState.Apply)
                                root.sheet.apply()
                            }
                        }
                    }
                }
            }
        }
    }
}
