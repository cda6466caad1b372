import QtQuick
import QtQuick.Controls
import Tarvio.Live
import Tarvio.Ui

// The whole guide of one channel, day by day, as a bottom sheet over the player. Up, Down and
// Right move the focus among the close button, the rows and their "Replay" buttons; Left stays
// in the sheet; Back closes it. It jumps to the programme on air once the list is drawn.
FocusScope {
    id: root
    property EpgGridSheetState sheet
    property int sheetId
    property TvSheetHost host
    anchors.fill: parent

    function scrollToNow() {
        if (!root.sheet || !list.visible || list.count === 0) return
        const offset = root.sheet.takeScrollOffset()
        if (offset <= 0) return
        list.forceLayout()
        list.contentY = Math.min(offset, Math.max(0, list.contentHeight - list.height))
    }

    // Up and Down go from programme to programme past the day lines, also to rows the list has
    // not made yet; on a "Replay" button they keep to the buttons where there are any.
    function focusLine(index, onButton) {
        list.positionViewAtIndex(index, ListView.Contain)
        const item = list.itemAtIndex(index) as EpgGridSheetLine
        if (item) item.focusPart(onButton)
    }
    function step(index, delta, onButton) {
        if (!root.sheet) return
        const next = root.sheet.programmeLineFrom(index, delta)
        if (next >= 0) {
            root.focusLine(next, onButton)
        } else if (delta < 0) {
            closeButton.forceActiveFocus()
        }
    }

    Connections {
        target: root.sheet
        function onScrollRequested() { scrollTurn.restart() }
    }
    // After the frame that shows the list.
    Timer {
        id: scrollTurn
        interval: 0
        running: root.sheet ? root.sheet.scrollRequest > 0 : false
        onTriggered: root.scrollToNow()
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
        id: traversal
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.height * (root.height >= 720 ? 0.88 : 0.72)

        TvModalKeyShell {
            id: shell
            objectName: "epgGridSheet"
            anchors.fill: parent
            focus: true
            onCloseRequested: if (root.sheet) root.sheet.close()

            Rectangle {
                anchors.fill: parent
                radius: 18
                color: AppTheme.palette.backgroundElevated
                opacity: 0.97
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
                anchors.right: refreshing.left
                anchors.top: parent.top
                anchors.margins: 20
                spacing: 4
                Text {
                    objectName: "epgGridTitle"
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
                    objectName: "epgGridCount"
                    text: root.sheet ? root.sheet.countText : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: AppTheme.palette.textSecondary
                }
                Text {
                    objectName: "epgGridReplayDays"
                    visible: text.length > 0
                    text: root.sheet ? root.sheet.replayText : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: FixedColors.amber
                }
            }
            BusyIndicator {
                id: refreshing
                objectName: "epgGridRefreshing"
                anchors.right: closeButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: closeButton.verticalCenter
                width: 24
                height: 24
                running: visible
                visible: root.sheet ? root.sheet.refreshing : false
            }
            TvFocusable {
                id: closeButton
                objectName: "epgGridClose"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 16
                width: 36
                height: 36
                subtleRing: true
                subtleRadius: 18
                onPressed: if (root.sheet) root.sheet.close()
                Keys.onDownPressed: {
                    if (!list.visible) return
                    const top = list.indexAt(10, list.contentY + 10)
                    root.step(top < 0 ? -1 : top - 1, 1, false)
                }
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
            }
            BusyIndicator {
                objectName: "epgGridLoading"
                anchors.centerIn: body
                running: visible
                visible: root.sheet ? root.sheet.loading : false
            }
            Text {
                objectName: "epgGridBodyText"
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
                objectName: "epgGridRows"
                anchors.fill: body
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                clip: true
                interactive: true
                keyNavigationEnabled: false
                boundsBehavior: Flickable.StopAtBounds
                cacheBuffer: 400
                visible: root.sheet ? !root.sheet.loading && root.sheet.bodyText.length === 0 : false
                model: root.sheet ? root.sheet.rows : null
                delegate: EpgGridSheetLine {
                    id: gridLine
                    sheet: root.sheet
                    width: ListView.view.width
                    onStepRequested: (delta, onButton) => root.step(gridLine.index, delta, onButton)
                }
            }
        }
    }
}
