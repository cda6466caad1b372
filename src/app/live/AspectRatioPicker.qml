import QtQuick
import Tarvio.Live
import Tarvio.Ui

// "Format imagine": the nine picture formats, a check on the stored one. No row takes the focus
// by itself (Down gives it the first); OK or a press on a row chooses; a press outside or Back
// closes without a choice.
FocusScope {
    id: root
    property AspectRatioPickerState sheet
    property int sheetId
    property TvSheetHost host
    // No row has the focus until Down gives it the first.
    property bool rowsActive: false
    anchors.fill: parent

    function choose(row) { if (root.host) root.host.finish(root.sheetId, row) }
    function close() { if (root.host) root.host.dismiss(root.sheetId) }

    Rectangle {
        anchors.fill: parent
        color: FixedColors.shade(0.5)
        MouseArea {
            anchors.fill: parent
            onClicked: root.close()
        }
    }

    TvModalKeyShell {
        id: shell
        objectName: "aspectRatioPicker"
        anchors.centerIn: parent
        width: 420
        height: dialog.height
        onCloseRequested: root.close()
        Keys.onDownPressed: (event) => {
            root.rowsActive = true
            list.currentIndex = 0
            list.forceActiveFocus()
            event.accepted = true
        }

        Rectangle {
            id: dialog
            width: parent.width
            height: Math.min(title.implicitHeight + list.contentHeight + 48, root.height * 0.9)
            radius: 16
            color: AppTheme.palette.backgroundElevated
            MouseArea { anchors.fill: parent }

            Text {
                id: title
                x: 20
                y: 16
                text: "Format imagine"
                textFormat: Text.PlainText
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: AppTheme.palette.textPrimary
            }
            ListView {
                id: list
                objectName: "aspectRatioRows"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: title.bottom
                anchors.bottom: parent.bottom
                anchors.margins: 12
                clip: true
                currentIndex: -1
                focus: root.rowsActive
                keyNavigationWraps: false
                boundsBehavior: Flickable.StopAtBounds
                model: root.sheet ? root.sheet.rows : null
                Keys.onReturnPressed: root.choose(currentIndex)
                Keys.onEnterPressed: root.choose(currentIndex)
                delegate: Rectangle {
                    id: row
                    required property int index
                    required property string label
                    required property bool checked
                    readonly property bool current: root.rowsActive && ListView.isCurrentItem
                    objectName: "aspectRatioRow" + index
                    width: ListView.view.width
                    height: 40
                    radius: 8
                    color: current ? AppTheme.palette.surfaceCard : "transparent"
                    border.width: current ? 2 : 0
                    border.color: AppTheme.palette.accentGold
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.label
                        textFormat: Text.PlainText
                        font.pixelSize: 15
                        color: AppTheme.palette.textPrimary
                    }
                    Text {
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.checked
                        text: "✓"
                        textFormat: Text.PlainText
                        font.pixelSize: 16
                        font.bold: true
                        color: AppTheme.palette.accentGold
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.choose(row.index)
                    }
                }
            }
        }
    }
}
