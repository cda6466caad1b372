import QtQuick
import QtQuick.Controls
import Tarvio.Live
import Tarvio.Ui

// The guide timeline of one channel as a bottom sheet: past programmes above, the one on air
// focused and centred, the next below. The rows' keys go to the sheet's state; Back closes,
// Left stays in the sheet.
FocusScope {
    id: root
    property PlayerEpgTimelineSheetState sheet
    property int sheetId
    property TvSheetHost host
    anchors.fill: parent

    function focusCurrent(animate) {
        if (!root.sheet || list.count === 0) return
        list.currentIndex = root.sheet.focusedIndex
        const target = root.sheet.scrollTarget(root.sheet.focusedIndex, list.height,
                                               Math.max(0, list.contentHeight - list.height))
        scroll.stop()
        if (animate) {
            scroll.to = target
            scroll.start()
        } else {
            list.contentY = target
        }
        list.forceActiveFocus()
    }

    Connections {
        target: root.sheet
        function onFocusRequested() { root.focusCurrent(true) }
    }
    // After the first frame: the rows are laid out.
    Timer {
        interval: 0
        running: true
        onTriggered: root.focusCurrent(false)
    }

    Rectangle {
        anchors.fill: parent
        color: FixedColors.shade(0.5)
        MouseArea {
            anchors.fill: parent
            onClicked: if (root.sheet) root.sheet.close()
        }
    }

    TvModalKeyShell {
        id: shell
        objectName: "epgTimelineSheet"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.height * (root.height >= 720 ? 0.88 : 0.72)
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
            anchors.right: closeButton.left
            anchors.top: parent.top
            anchors.margins: 20
            spacing: 4
            Text {
                objectName: "epgTimelineTitle"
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
                text: root.sheet ? root.sheet.hint : ""
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: AppTheme.palette.textSecondary
            }
        }
        BusyIndicator {
            objectName: "epgTimelineRefreshing"
            anchors.right: closeButton.left
            anchors.rightMargin: 8
            anchors.verticalCenter: closeButton.verticalCenter
            width: 24
            height: 24
            running: visible
            visible: root.sheet ? root.sheet.refreshing : false
        }
        Rectangle {
            id: closeButton
            objectName: "epgTimelineClose"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            width: 36
            height: 36
            radius: 18
            color: activeFocus ? AppTheme.palette.surfaceCard : "transparent"
            border.width: activeFocus ? 2 : 0
            border.color: AppTheme.palette.accentGold
            activeFocusOnTab: true
            Keys.onReturnPressed: if (root.sheet) root.sheet.close()
            Keys.onEnterPressed: if (root.sheet) root.sheet.close()
            Keys.onDownPressed: root.focusCurrent(false)
            Text {
                anchors.centerIn: parent
                text: "✕"
                textFormat: Text.PlainText
                font.pixelSize: 16
                color: AppTheme.palette.textSecondary
            }
            MouseArea {
                anchors.fill: parent
                onClicked: if (root.sheet) root.sheet.close()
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

        BusyIndicator {
            anchors.centerIn: body
            running: visible
            visible: root.sheet ? root.sheet.loading : false
        }
        Text {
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
        Item {
            id: body
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: divider.bottom
            anchors.bottom: parent.bottom
        }

        ListView {
            id: list
            objectName: "epgTimelineRows"
            anchors.fill: body
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            clip: true
            focus: true
            interactive: true
            highlightFollowsCurrentItem: false
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            visible: root.sheet ? !root.sheet.loading && root.sheet.bodyText.length === 0 : false
            model: root.sheet ? root.sheet.rows : null
            currentIndex: root.sheet ? root.sheet.focusedIndex : 0
            Keys.onPressed: (event) => {
                if (root.sheet) event.accepted = root.sheet.key(event.key, event.modifiers, event.isAutoRepeat)
            }
            NumberAnimation {
                id: scroll
                target: list
                property: "contentY"
                duration: 200
                easing.type: Easing.OutCubic
            }
            delegate: Rectangle {
                id: row
                required property int index
                required property string time
                required property string title
                required property bool live
                required property bool future
                required property int mark
                readonly property bool current: ListView.isCurrentItem && list.activeFocus
                objectName: "epgTimelineRow" + index
                width: ListView.view.width
                height: 72
                radius: 10
                color: "transparent"
                border.width: row.current ? 2 : 0
                border.color: AppTheme.palette.accentGold
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    visible: row.live
                    color: FixedColors.onAir
                    opacity: 0.12
                }
                Text {
                    id: timeText
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 120
                    text: row.time
                    textFormat: Text.PlainText
                    font.family: "monospace"
                    font.pixelSize: 12
                    color: row.live ? FixedColors.onAir : row.future ? FixedColors.amber
                                                                     : AppTheme.palette.textMuted
                }
                Text {
                    anchors.left: timeText.right
                    anchors.right: markItem.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    font.weight: row.live ? Font.DemiBold : Font.Normal
                    color: AppTheme.palette.textPrimary
                }
                Rectangle {
                    id: markItem
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.mark !== PlayerEpgTimelineSheetState.NoMark
                    width: markText.implicitWidth + 16
                    height: 24
                    radius: 12
                    color: row.mark === PlayerEpgTimelineSheetState.NowMark ? FixedColors.onAir
                         : row.mark === PlayerEpgTimelineSheetState.ReplayMark ? FixedColors.amberAt(0.2)
                         : "transparent"
                    border.width: row.mark === PlayerEpgTimelineSheetState.NowMark ? 0 : 1
                    border.color: row.mark === PlayerEpgTimelineSheetState.NextMark ? FixedColors.amber
                                : row.mark === PlayerEpgTimelineSheetState.ReplayMark ? FixedColors.amber
                                : AppTheme.palette.textMuted
                    Text {
                        id: markText
                        anchors.centerIn: parent
                        text: row.mark === PlayerEpgTimelineSheetState.NextMark ? "URMEAZĂ"
                            : row.mark === PlayerEpgTimelineSheetState.NowMark ? "ACUM"
                            : row.mark === PlayerEpgTimelineSheetState.ReplayMark ? "⟲ Replay"
                            : row.mark === PlayerEpgTimelineSheetState.ArchiveMark ? "⟲ ARHIVĂ" : ""
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: row.mark === PlayerEpgTimelineSheetState.NowMark ? FixedColors.picture
                             : row.mark === PlayerEpgTimelineSheetState.ArchiveMark ? AppTheme.palette.textMuted
                             : FixedColors.amber
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: if (root.sheet) root.sheet.press(row.index)
                }
            }
        }
    }
}
