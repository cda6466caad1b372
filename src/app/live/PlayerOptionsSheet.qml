import QtQuick
import Tarvio.Live
import Tarvio.Ui

// "Opțiuni player": a compact panel at the top centre over a lightly dimmed picture. The first
// entry has the focus; OK or a press chooses an entry; Back or a press on the dimmed area closes
// the panel without running one.
FocusScope {
    id: root
    property PlayerOptionsSheetState sheet
    property int sheetId
    property TvSheetHost host
    anchors.fill: parent

    function choose(row) { if (root.host) root.host.finish(root.sheetId, row) }
    function close() { if (root.host) root.host.dismiss(root.sheetId) }

    Rectangle {
        objectName: "playerOptionsDim"
        anchors.fill: parent
        color: FixedColors.shade(root.sheet ? root.sheet.dim : 0.22)
        MouseArea {
            anchors.fill: parent
            onClicked: root.close()
        }
    }

    TvModalKeyShell {
        id: shell
        objectName: "playerOptionsPanel"
        x: (root.width - width) / 2
        y: 10
        width: root.sheet ? root.sheet.panelWidth : 240
        height: panel.height
        onCloseRequested: root.close()

        Rectangle {
            id: panel
            width: parent.width
            height: title.height + list.height + 20
            radius: 14
            color: AppTheme.palette.backgroundElevated
            border.color: AppTheme.palette.divider
            opacity: 0
            Component.onCompleted: opacity = 0.97
            Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
            MouseArea { anchors.fill: parent }

            Text {
                id: title
                objectName: "playerOptionsTitle"
                x: 16
                y: 10
                width: parent.width - 32
                height: 28
                verticalAlignment: Text.AlignVCenter
                text: root.sheet ? root.sheet.title : ""
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: AppTheme.palette.textPrimary
            }
            ListView {
                id: list
                objectName: "playerOptionsList"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: title.bottom
                anchors.margins: 6
                height: root.sheet ? root.sheet.listHeight : 0
                clip: true
                focus: true
                currentIndex: 0
                keyNavigationWraps: false
                boundsBehavior: Flickable.StopAtBounds
                highlightMoveDuration: 120
                model: root.sheet ? root.sheet.items : null
                Keys.onReturnPressed: root.choose(currentIndex)
                Keys.onEnterPressed: root.choose(currentIndex)
                delegate: Rectangle {
                    id: entry
                    required property int index
                    required property string label
                    required property string icon
                    required property string subtitle
                    readonly property bool current: activeFocus
                    objectName: "playerOption" + index
                    focus: ListView.isCurrentItem
                    width: ListView.view.width
                    height: Math.max(40, texts.implicitHeight + 8)
                    radius: 8
                    color: current ? AppTheme.palette.surfaceCard : "transparent"
                    border.width: current ? 2 : 0
                    border.color: AppTheme.palette.accentGold

                    Text {
                        id: mark
                        x: 10
                        width: 20
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: entry.icon
                        textFormat: Text.PlainText
                        font.pixelSize: 15
                        color: entry.current ? AppTheme.palette.accentGold : AppTheme.palette.textSecondary
                    }
                    Column {
                        id: texts
                        anchors.left: mark.right
                        anchors.leftMargin: 10
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            width: parent.width
                            text: entry.label
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.pixelSize: 13
                            color: AppTheme.palette.textPrimary
                        }
                        Text {
                            width: parent.width
                            visible: entry.subtitle.length > 0
                            text: entry.subtitle
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.pixelSize: 10
                            color: AppTheme.palette.textSecondary
                        }
                    }
                    // The divider under every entry but the last.
                    Rectangle {
                        visible: entry.index < list.count - 1
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        height: 1
                        color: AppTheme.palette.divider
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.choose(entry.index)
                    }
                }
            }
        }
    }
}
