import QtQuick
import Tarvio.Ui
import Tarvio.Radio

// The sort picker ("Sortare") over the radio screen: five rows, the order in force marked and
// focused; OK chooses a row, Back or a click outside closes it without a choice.
FocusScope {
    id: picker
    property RadioScreenViewModel page
    readonly property color warm: picker.page ? picker.page.chips.ringColor : "transparent"
    // Closed: where the focus goes back to.
    signal closed()

    visible: picker.page !== null && picker.page.sortPickerOpen
    TvFocusTraversal.modal: true

    onVisibleChanged: {
        if (picker.visible) {
            const row = rows.itemAt(picker.page.sortRow)
            if (row) row.forceActiveFocus()
        } else {
            picker.closed()
        }
    }
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back || event.key === Qt.Key_Backspace) {
            event.accepted = true
            picker.page.closeSortPicker()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: FixedColors.shade(0.55)
        MouseArea {
            anchors.fill: parent
            onClicked: picker.page.closeSortPicker()
        }
    }
    Rectangle {
        objectName: "radioSortDialog"
        anchors.centerIn: parent
        width: Math.min(420, picker.width - 48)
        height: column.implicitHeight + 40
        radius: 16
        color: TvTheme.palette.surfaceDark
        MouseArea { anchors.fill: parent }
        Column {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
            spacing: 8
            Text {
                text: "Sortare"
                textFormat: Text.PlainText
                color: TvTheme.palette.textPrimary
                font.pixelSize: 22
                font.weight: Font.DemiBold
                bottomPadding: 6
            }
            Repeater {
                id: rows
                model: picker.page ? picker.page.sortLabels : []
                delegate: TvFocusable {
                    id: row
                    required property int index
                    required property string modelData
                    readonly property bool current: picker.page !== null && picker.page.sortRow === row.index
                    objectName: "radioSort_" + row.index
                    width: column.width
                    height: 48
                    subtleRing: true
                    subtleRadius: 14
                    focusColor: picker.warm
                    playNavSound: false
                    ensureVisibleOnFocus: false
                    onPressed: picker.page.chooseSort(row.index)
                    Rectangle {
                        anchors.fill: parent
                        radius: 14
                        color: row.current
                               ? AppTheme.withAlpha(TvTheme.palette.primaryRed, 0.35)
                               : FixedColors.light(0.06)
                    }
                    Text {
                        anchors { left: parent.left; leftMargin: 14; right: check.left; verticalCenter: parent.verticalCenter }
                        text: row.modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: TvTheme.palette.textPrimary
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                    Text {
                        id: check
                        anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                        visible: row.current
                        text: "✓"
                        textFormat: Text.PlainText
                        color: TvTheme.palette.textPrimary
                        font.pixelSize: 20
                    }
                }
            }
        }
    }
}
