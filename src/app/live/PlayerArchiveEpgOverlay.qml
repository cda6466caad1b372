import QtQuick
import QtQuick.Controls
import Tarvio.Live
import Tarvio.Ui

// The guide and archive panel over the live picture: the picture dimmed, a 400 px column at the
// left with the channel's timeline, the programme on air focused in the middle. The rows' keys go
// to the panel's state; Left stays in the panel, Right and Back close it.
FocusScope {
    id: root
    property PlayerArchiveEpgOverlayState panel
    anchors.fill: parent

    function focusCurrent(animate) {
        if (!root.panel || list.count === 0) return
        list.currentIndex = root.panel.focusedIndex
        const target = root.panel.scrollTarget(root.panel.focusedIndex, list.height,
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
        target: root.panel
        function onFocusRequested(animate) { root.focusCurrent(animate) }
    }

    Rectangle {
        anchors.fill: parent
        color: FixedColors.shade(0.35)
        MouseArea {
            anchors.fill: parent
            onClicked: if (root.panel) root.panel.close()
        }
    }

    Rectangle {
        id: column
        objectName: "archiveEpgPanel"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 400
        color: AppTheme.palette.backgroundElevated
        opacity: 0.97
        MouseArea { anchors.fill: parent }
    }

    Column {
        id: header
        anchors.left: column.left
        anchors.right: closeButton.left
        anchors.top: column.top
        anchors.margins: 20
        spacing: 4
        Text {
            objectName: "archiveEpgTitle"
            width: parent.width
            text: root.panel ? root.panel.title : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: AppTheme.palette.textPrimary
        }
        Text {
            objectName: "archiveEpgHint"
            width: parent.width
            text: root.panel ? root.panel.hint : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: AppTheme.palette.textSecondary
        }
    }
    Rectangle {
        id: closeButton
        objectName: "archiveEpgClose"
        anchors.right: column.right
        anchors.top: column.top
        anchors.margins: 16
        width: 36
        height: 36
        radius: 18
        color: "transparent"
        TvLineIcon {
            anchors.centerIn: parent
            kind: "close"
            size: 18
            color: AppTheme.palette.textSecondary
        }
        MouseArea {
            anchors.fill: parent
            onClicked: if (root.panel) root.panel.close()
        }
    }
    Rectangle {
        id: divider
        anchors.left: column.left
        anchors.right: column.right
        anchors.top: header.bottom
        anchors.topMargin: 12
        height: 1
        color: AppTheme.palette.divider
    }
    Item {
        id: body
        anchors.left: column.left
        anchors.right: column.right
        anchors.top: divider.bottom
        anchors.bottom: column.bottom
    }

    BusyIndicator {
        objectName: "archiveEpgLoading"
        anchors.centerIn: body
        running: visible
        visible: root.panel ? root.panel.loading : false
    }
    Text {
        objectName: "archiveEpgBody"
        anchors.fill: body
        anchors.margins: 24
        visible: text.length > 0
        text: root.panel ? root.panel.bodyText : ""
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
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.bottomMargin: 24
        clip: true
        focus: true
        highlightFollowsCurrentItem: false
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        visible: root.panel ? !root.panel.loading && root.panel.bodyText.length === 0 : false
        model: root.panel ? root.panel.rows : null
        currentIndex: root.panel ? root.panel.focusedIndex : 0
        Keys.onPressed: (event) => {
            if (root.panel) event.accepted = root.panel.key(event.key, event.modifiers, event.isAutoRepeat)
        }
        NumberAnimation {
            id: scroll
            target: list
            property: "contentY"
            duration: 200
            easing.type: Easing.OutQuad
        }
        delegate: Rectangle {
            id: row
            required property int index
            required property string time
            required property string title
            required property string subtitle
            required property int kind
            required property int trailing
            readonly property bool live: kind === PlayerArchiveEpgOverlayState.Live
            readonly property bool future: kind === PlayerArchiveEpgOverlayState.Future
            readonly property bool current: ListView.isCurrentItem && list.activeFocus
            objectName: "archiveEpgRow" + index
            width: ListView.view.width
            height: 72
            radius: 10
            color: "transparent"
            border.width: row.current ? 2 : 0
            border.color: AppTheme.palette.accentGold
            onCurrentChanged: if (current && root.panel) root.panel.rowFocused(index)
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                visible: row.live
                color: AppTheme.palette.primaryRed
                opacity: 0.14
            }

            Text {
                id: timeText
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 72
                text: row.time
                textFormat: Text.PlainText
                // A range is wider than the column: its end goes below its start.
                wrapMode: Text.Wrap
                maximumLineCount: 2
                font.family: "monospace"
                font.pixelSize: 11
                color: row.live ? FixedColors.onAir : row.future ? FixedColors.amberAt(0.75)
                                                                 : AppTheme.palette.textSecondary
            }
            Column {
                anchors.left: timeText.right
                anchors.leftMargin: 8
                anchors.right: trailingItem.left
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
                    font.weight: row.live ? Font.DemiBold : Font.Normal
                    color: row.future ? FixedColors.light(0.7) : AppTheme.palette.textPrimary
                }
                Text {
                    width: parent.width
                    visible: row.subtitle.length > 0
                    text: row.subtitle
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    color: AppTheme.palette.textSecondary
                }
            }
            Rectangle {
                id: trailingItem
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                visible: row.trailing !== PlayerArchiveEpgOverlayState.NoTrailing
                width: visible ? chip.implicitWidth + 14 : 0
                height: 22
                radius: 11
                color: row.trailing === PlayerArchiveEpgOverlayState.NowChip ? FixedColors.onAir
                     : row.trailing === PlayerArchiveEpgOverlayState.ArchiveBadge ? FixedColors.redAccent
                     : AppTheme.palette.textMuted
                Row {
                    id: chip
                    anchors.centerIn: parent
                    spacing: 3
                    TvLineIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.trailing === PlayerArchiveEpgOverlayState.ArchiveBadge
                        kind: "replay"
                        size: 12
                        color: FixedColors.onPicture
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.trailing === PlayerArchiveEpgOverlayState.NowChip ? "ACUM"
                            : row.trailing === PlayerArchiveEpgOverlayState.NextChip ? "URMEAZĂ"
                            : row.trailing === PlayerArchiveEpgOverlayState.ArchiveBadge ? "ARHIVĂ" : ""
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                        color: row.trailing === PlayerArchiveEpgOverlayState.NowChip ? FixedColors.picture
                                                                                     : FixedColors.onPicture
                    }
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: if (root.panel) root.panel.press(row.index)
            }
        }
    }
}
