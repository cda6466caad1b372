import QtQuick
import QtQuick.Controls
import Tarvio.Live
import Tarvio.Ui

// The archive of one channel as a bottom sheet: the programme on air first, then the
// programmes that can be replayed, newest first, with the focus on the first of those. Up and
// Down move among the rows and the close button; Left stays in the sheet; Back closes it.
FocusScope {
    id: root
    property ArchiveEpgSheetState sheet
    property int sheetId
    property TvSheetHost host
    anchors.fill: parent

    // Rows the list has not made yet are reached too.
    function focusRow(index) {
        if (!list.visible || index < 0 || index >= list.count) return false
        list.forceLayout()
        list.positionViewAtIndex(index, ListView.Contain)
        const item = list.itemAtIndex(index)
        if (item) item.forceActiveFocus()
        return item !== null
    }
    function focusFirst() {
        if (root.sheet) root.focusRow(root.sheet.firstFocusIndex)
    }

    // After the first frame: the rows are laid out.
    Timer {
        interval: 0
        running: true
        onTriggered: root.focusFirst()
    }

    Rectangle {
        anchors.fill: parent
        color: FixedColors.shade(0.5)
        MouseArea {
            anchors.fill: parent
            onClicked: if (root.sheet) root.sheet.close()
        }
    }

    TvTraversalRoot {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.height * (root.height >= 720 ? 0.88 : 0.72)

        TvModalKeyShell {
            objectName: "archiveEpgSheet"
            anchors.fill: parent
            focus: true
            onCloseRequested: if (root.sheet) root.sheet.close()

            Rectangle {
                anchors.fill: parent
                radius: 18
                color: AppTheme.palette.backgroundElevated
                opacity: 0.95
                MouseArea { anchors.fill: parent }
                // Square bottom corners.
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: parent.radius
                    color: parent.color
                }
            }

            Column {
                id: header
                anchors.left: parent.left
                anchors.right: closeButton.left
                anchors.top: parent.top
                anchors.margins: 20
                spacing: 4
                Text {
                    objectName: "archiveEpgTitle"
                    width: parent.width
                    text: root.sheet ? root.sheet.title : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    color: AppTheme.palette.textPrimary
                }
                Text {
                    objectName: "archiveEpgDays"
                    text: root.sheet ? root.sheet.subtitle : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: AppTheme.palette.textSecondary
                }
            }
            TvFocusable {
                id: closeButton
                objectName: "archiveEpgClose"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 16
                width: 36
                height: 36
                subtleRing: true
                subtleRadius: 18
                onPressed: if (root.sheet) root.sheet.close()
                Keys.onDownPressed: root.focusRow(Math.max(0, list.indexAt(10, list.contentY + 10)))
                Keys.onUpPressed: {}
                Text {
                    anchors.centerIn: parent
                    text: "✕"
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    color: AppTheme.palette.textSecondary
                }
            }
            Rectangle {
                id: divider
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: header.bottom
                anchors.topMargin: 12
                height: 1
                color: AppTheme.palette.divider
            }
            Item {
                id: body
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: divider.bottom
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 24
            }
            BusyIndicator {
                objectName: "archiveEpgLoading"
                anchors.centerIn: body
                running: visible
                visible: root.sheet ? root.sheet.loading : false
            }
            Text {
                objectName: "archiveEpgBodyText"
                anchors.fill: body
                anchors.margins: 24
                visible: text.length > 0
                text: root.sheet ? root.sheet.bodyText : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 14
                color: AppTheme.palette.textSecondary
            }

            ListView {
                id: list
                objectName: "archiveEpgRows"
                anchors.fill: body
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                clip: true
                keyNavigationEnabled: false
                boundsBehavior: Flickable.StopAtBounds
                visible: root.sheet ? !root.sheet.loading && root.sheet.bodyText.length === 0 : false
                model: root.sheet ? root.sheet.rows : null
                delegate: TvFocusable {
                    id: row
                    required property int index
                    required property string time
                    required property string title
                    required property string duration
                    required property bool live
                    required property bool replayable
                    objectName: "archiveEpgRow" + index
                    width: ListView.view.width
                    height: 56
                    subtleRing: true
                    subtleRadius: 10
                    ensureVisibleOnFocus: true
                    onPressed: if (root.sheet) root.sheet.press(row.index)
                    Keys.onUpPressed: if (!root.focusRow(row.index - 1)) closeButton.forceActiveFocus()
                    Keys.onDownPressed: root.focusRow(row.index + 1)
                    Text {
                        id: timeText
                        anchors.left: parent.left
                        anchors.leftMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 72
                        text: row.time
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        font.family: "monospace"
                        font.pixelSize: 11
                        color: row.live ? FixedColors.onAir : AppTheme.palette.textSecondary
                    }
                    Column {
                        anchors.left: timeText.right
                        anchors.leftMargin: 8
                        anchors.right: trailing.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            text: row.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.pixelSize: 14
                            font.weight: row.live ? Font.Bold : Font.Normal
                            color: AppTheme.palette.textPrimary
                        }
                        Text {
                            visible: text.length > 0
                            text: row.duration
                            textFormat: Text.PlainText
                            font.pixelSize: 10
                            color: AppTheme.palette.textSecondary
                        }
                    }
                    Item {
                        id: trailing
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: row.live ? nowChip.width : row.replayable ? 20 : 0
                        height: 24
                        Rectangle {
                            id: nowChip
                            objectName: "archiveEpgNow"
                            visible: row.live
                            width: nowText.implicitWidth + 16
                            height: 22
                            radius: 11
                            color: FixedColors.onAir
                            Text {
                                id: nowText
                                anchors.centerIn: parent
                                text: "ACUM"
                                textFormat: Text.PlainText
                                font.pixelSize: 11
                                font.weight: Font.DemiBold
                                color: FixedColors.picture
                            }
                        }
                        Text {
                            visible: row.replayable
                            anchors.centerIn: parent
                            text: "⟲"
                            textFormat: Text.PlainText
                            font.pixelSize: 18
                            color: FixedColors.amber
                        }
                    }
                }
            }
        }
    }
}
