import QtQuick
import Tarvio.Live
import Tarvio.Ui

// A bottom sheet of the options menu with one mark among its rows: the marked row has the focus
// and is scrolled into view after the first frame; with no mark no row has it until Down. OK or
// a press chooses; Back or a press outside closes without a choice.
FocusScope {
    id: root
    property PlayerChoiceSheetState sheet
    property int sheetId
    property TvSheetHost host
    readonly property int marked: sheet ? sheet.markedRow : -1
    anchors.fill: parent

    function choose(row) { if (root.host) root.host.finish(root.sheetId, row) }
    function close() { if (root.host) root.host.dismiss(root.sheetId) }

    Rectangle {
        anchors.fill: parent
        color: FixedColors.shade(0.4)
        MouseArea {
            anchors.fill: parent
            onClicked: root.close()
        }
    }

    TvModalKeyShell {
        id: shell
        objectName: "playerChoiceSheet"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        width: Math.min(root.width, 560)
        height: panel.height
        onCloseRequested: root.close()
        Keys.onDownPressed: (event) => {
            list.currentIndex = 0
            list.forceActiveFocus()
            event.accepted = true
        }

        Rectangle {
            id: panel
            width: parent.width
            height: title.height + list.height + 28
            radius: 18
            color: AppTheme.palette.backgroundElevated
            MouseArea { anchors.fill: parent }
            // Square lower corners: only the top is rounded.
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: parent.radius
                color: parent.color
            }
            Text {
                id: title
                objectName: "playerChoiceTitle"
                x: 20
                y: 14
                width: parent.width - 40
                text: root.sheet ? root.sheet.title : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: AppTheme.palette.textPrimary
            }
            ListView {
                id: list
                objectName: "playerChoiceRows"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: title.bottom
                anchors.margins: 10
                height: Math.min(contentHeight, root.sheet ? root.sheet.maxListHeight : 0)
                clip: true
                focus: root.marked >= 0
                currentIndex: root.marked
                highlightFollowsCurrentItem: false
                boundsBehavior: Flickable.StopAtBounds
                model: root.sheet ? root.sheet.rows : null
                Keys.onReturnPressed: root.choose(currentIndex)
                Keys.onEnterPressed: root.choose(currentIndex)
                NumberAnimation {
                    id: scroll
                    target: list
                    property: "contentY"
                    duration: 220
                    easing.type: Easing.OutCubic
                }
                delegate: Rectangle {
                    id: row
                    required property int index
                    required property string label
                    required property bool checked
                    readonly property bool current: activeFocus
                    objectName: "playerChoiceRow" + index
                    focus: ListView.isCurrentItem
                    width: ListView.view.width
                    height: 56
                    radius: 10
                    color: current ? AppTheme.palette.surfaceCard : "transparent"
                    border.width: current ? 2 : 0
                    border.color: AppTheme.palette.accentGold
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.label
                        textFormat: Text.PlainText
                        font.pixelSize: 16
                        color: AppTheme.palette.textPrimary
                    }
                    Text {
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.checked
                        text: "✓"
                        textFormat: Text.PlainText
                        font.pixelSize: 18
                        font.bold: true
                        color: AppTheme.palette.accentGold
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.choose(row.index)
                    }
                }
                // After the first frame: the marked row (else the first) into view.
                Timer {
                    id: afterFirstFrame
                    interval: 0
                    onTriggered: {
                        if (!root.sheet) return
                        scroll.to = root.sheet.scrollTarget(Math.max(0, root.marked), Math.max(0, list.contentHeight - list.height))
                        scroll.start()
                    }
                }
                Component.onCompleted: afterFirstFrame.restart()
            }
        }
    }
}
