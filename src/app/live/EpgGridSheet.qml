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
                delegate: Item {
                    id: line
                    required property int index
                    required property bool dayLine
                    required property string time
                    required property string title
                    required property string duration
                    required property string description
                    required property string details
                    required property bool live
                    required property bool replayable
                    required property bool dimReplay
                    width: ListView.view.width
                    height: line.dayLine ? 36 : Math.max(88, texts.implicitHeight + 20)

                    Text {
                        objectName: "epgGridDay" + line.index
                        visible: line.dayLine
                        anchors.left: parent.left
                        anchors.leftMargin: 8
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 8
                        text: line.time
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: FixedColors.amber
                    }

                    TvFocusable {
                        id: row
                        objectName: "epgGridRow" + line.index
                        visible: !line.dayLine
                        anchors.left: parent.left
                        anchors.top: parent.top
                        anchors.bottom: parent.bottom
                        anchors.topMargin: 2
                        anchors.bottomMargin: 2
                        width: parent.width - (line.replayable ? replayButton.width + 8 : 0)
                        subtleRing: true
                        subtleRadius: 10
                        ensureVisibleOnFocus: true
                        onPressed: if (root.sheet) root.sheet.press(line.index)
                        Rectangle {
                            anchors.fill: parent
                            radius: 10
                            visible: line.live
                            color: FixedColors.onAir
                            opacity: 0.12
                        }
                        Text {
                            id: timeText
                            anchors.left: parent.left
                            anchors.leftMargin: 12
                            anchors.top: parent.top
                            anchors.topMargin: 12
                            width: 64
                            text: line.time
                            textFormat: Text.PlainText
                            font.family: "monospace"
                            font.pixelSize: 13
                            color: line.live ? FixedColors.onAir : AppTheme.palette.textSecondary
                        }
                        Column {
                            id: texts
                            anchors.left: timeText.right
                            anchors.right: trailing.left
                            anchors.rightMargin: 8
                            anchors.top: parent.top
                            anchors.topMargin: 10
                            spacing: 2
                            Text {
                                width: parent.width
                                text: line.title
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font.pixelSize: 15
                                font.weight: line.live ? Font.DemiBold : Font.Normal
                                color: AppTheme.palette.textPrimary
                            }
                            Text {
                                visible: text.length > 0
                                text: line.duration
                                textFormat: Text.PlainText
                                font.pixelSize: 11
                                color: AppTheme.palette.textSecondary
                            }
                            Text {
                                width: parent.width
                                visible: text.length > 0
                                text: line.description
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font.pixelSize: 11
                                color: AppTheme.palette.textSecondary
                            }
                            Text {
                                width: parent.width
                                visible: text.length > 0
                                text: line.details
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font.pixelSize: 11
                                color: AppTheme.palette.textMuted
                            }
                        }
                        Item {
                            id: trailing
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: line.live ? liveChip.width : line.dimReplay ? 20 : 0
                            height: 24
                            Rectangle {
                                id: liveChip
                                objectName: "epgGridLive"
                                visible: line.live
                                width: liveText.implicitWidth + 16
                                height: 24
                                radius: 12
                                color: FixedColors.onAir
                                Text {
                                    id: liveText
                                    anchors.centerIn: parent
                                    text: "LIVE"
                                    textFormat: Text.PlainText
                                    font.pixelSize: 11
                                    font.weight: Font.DemiBold
                                    color: FixedColors.picture
                                }
                            }
                            Text {
                                visible: line.dimReplay
                                anchors.centerIn: parent
                                text: "⟲"
                                textFormat: Text.PlainText
                                font.pixelSize: 16
                                color: AppTheme.palette.textMuted
                                opacity: 0.5
                            }
                        }
                    }
                    TvFocusable {
                        id: replayButton
                        objectName: "epgGridReplay" + line.index
                        visible: line.replayable && !line.dayLine
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: replayText.implicitWidth + 24
                        height: 36
                        subtleRing: true
                        subtleRadius: 18
                        ensureVisibleOnFocus: true
                        onPressed: if (root.sheet) root.sheet.press(line.index)
                        Rectangle {
                            anchors.fill: parent
                            radius: 18
                            color: FixedColors.amberAt(0.2)
                            border.width: 1
                            border.color: FixedColors.amber
                        }
                        Text {
                            id: replayText
                            anchors.centerIn: parent
                            text: "⟲ Replay"
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: FixedColors.amber
                        }
                    }
                }
            }
        }
    }
}
