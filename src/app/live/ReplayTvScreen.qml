import QtQuick
import QtQuick.Controls
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Live

// "/replay": the channels with an archive, a search over them, and OK on a row opens its guide
// timeline over the screen.
FocusScope {
    id: root
    property ServiceScope services

    ReplayTvScreenViewModel {
        id: screen
        services: root.services
    }

    TvShellBackRegistration {
        back: function() { return screen.shellBack() }
        leftEdge: function() { return screen.shellLeftEdge() }
    }

    Rectangle {
        anchors.fill: parent
        visible: !AppPaletteScope.isCosmicScaffold
        color: AppTheme.palette.backgroundDark
    }

    TvSearchKeyHandler {
        id: keys
        anchors.fill: parent
        focus: true
        onSearch: search.openSearch()

        Item {
            id: appBar
            width: parent.width
            height: 52
            Text {
                objectName: "replayTitle"
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                text: "Replay TV"
                textFormat: Text.PlainText
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppTheme.palette.textPrimary
            }
            Rectangle {
                id: refresh
                objectName: "replayRefresh"
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                width: 36
                height: 36
                radius: 18
                color: activeFocus ? AppTheme.palette.surfaceCard : "transparent"
                border.width: activeFocus ? 2 : 0
                border.color: AppTheme.palette.accentGold
                Keys.onReturnPressed: screen.reload()
                Keys.onEnterPressed: screen.reload()
                Keys.onDownPressed: list.forceActiveFocus()
                Text {
                    anchors.centerIn: parent
                    text: "⟳"
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    color: AppTheme.palette.textSecondary
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: screen.reload()
                }
            }
        }

        Column {
            id: head
            anchors.top: appBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 8
            Text {
                width: parent.width
                text: "Selectați un canal — OK deschide EPG (ACUM / URMEAZĂ / ARHIVĂ); emisiuni trecute → Replay"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: AppTheme.palette.textSecondary
            }
            TvDeferredSearchBar {
                id: search
                width: parent.width
                controller: screen.searchController
                hintText: "Căutare canale arhivă"
                onMoveDown: if (list.count > 0) list.forceActiveFocus()
                onMoveLeft: TvShellScope.requestMainNavigation()
            }
            ProgressBar {
                width: parent.width
                visible: screen.loading
                indeterminate: true
            }
            Text {
                objectName: "replayCount"
                visible: !screen.loading && text.length > 0
                text: screen.countText
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: AppTheme.palette.textSecondary
            }
        }

        Item {
            id: body
            anchors.top: head.bottom
            anchors.topMargin: 8
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom

            BusyIndicator {
                anchors.centerIn: parent
                running: visible
                visible: screen.loading
            }
            Text {
                objectName: "replayBodyText"
                anchors.fill: parent
                anchors.margins: 24
                visible: text.length > 0
                text: screen.bodyText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 15
                color: AppTheme.palette.textSecondary
            }
            ListView {
                id: list
                objectName: "replayRows"
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                visible: !screen.loading && count > 0
                clip: true
                focus: true
                spacing: 4
                keyNavigationWraps: false
                boundsBehavior: Flickable.StopAtBounds
                model: screen.rows
                // Row 0 takes the focus first.
                onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0
                // The focused row previews its channel (sound only); leaving the rows ends it.
                onCurrentIndexChanged: if (activeFocus) screen.rowFocused(currentIndex)
                onActiveFocusChanged: activeFocus ? screen.rowFocused(currentIndex) : screen.rowsLeft()
                Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) screen.openRow(currentIndex) }
                Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) screen.openRow(currentIndex) }
                Keys.onUpPressed: (event) => {
                    if (currentIndex > 0) decrementCurrentIndex()
                    else search.openSearch()
                }
                Keys.onLeftPressed: TvShellScope.requestMainNavigation()
                delegate: ChannelListTile {
                    id: row
                    required property int index
                    required number
                    required listName
                    required qualityLabel
                    required logoUrl
                    required archivePill
                    objectName: "replayRow" + index
                    width: ListView.view.width
                    compact: false
                    focused: ListView.isCurrentItem && list.activeFocus
                    onTapped: {
                        list.currentIndex = row.index
                        screen.openRow(row.index)
                    }
                    // The card shows no focus of its own without a preview: the ring is ours.
                    Rectangle {
                        objectName: "replayFocusRing"
                        anchors.fill: parent
                        anchors.leftMargin: 6
                        anchors.rightMargin: 6
                        anchors.topMargin: 2
                        anchors.bottomMargin: 2
                        radius: 14
                        visible: row.focused
                        color: "transparent"
                        border.width: 2
                        border.color: AppTheme.palette.accentGold
                    }
                }
            }
        }
    }

    TvSheetLayer {
        objectName: "replaySheets"
        anchors.fill: parent
        z: 10
        host: screen.sheetHost
        onVisibleChanged: if (!visible) list.forceActiveFocus()
    }
}
