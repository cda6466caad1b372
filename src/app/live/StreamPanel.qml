import QtQuick
import Tarvio.Ui
import Tarvio.Live

// The channel column: one focus stop for the whole list; the state moves the current row and
// the list only paints and scrolls (rows of 78 in the compact layout, jumps under a hold).
Item {
    id: panel
    property LiveTvScreenViewModel screen
    readonly property StreamPanelViewModel panelState: screen ? screen.panel : null
    property bool compact: true
    property bool inlinePreview: false
    property Component video: null
    readonly property alias list: view
    // Rows made so far (the benchmark reads it).
    property int delegatesMade: 0

    Text {
        visible: panel.screen && panel.screen.channelPanelView === LiveTvScreenViewModel.NoCategory
        anchors.centerIn: parent
        text: "Selectați o categorie"
        textFormat: Text.PlainText
        color: AppTheme.palette.textSecondary
        font.pixelSize: 15
    }

    Item {
        id: body
        anchors.fill: parent
        visible: panel.screen && panel.screen.channelPanelView !== LiveTvScreenViewModel.NoCategory

        Rectangle {
            id: loadingBar
            visible: panel.screen && panel.screen.streamsLoading
            width: parent.width
            height: 3
            color: FixedColors.light(0.12)
            Rectangle {
                id: loadingRunner
                width: parent.width / 4
                height: parent.height
                color: FixedColors.amber
                NumberAnimation on x { from: 0; to: body.width * 0.75; duration: 900; loops: Animation.Infinite; running: loadingBar.visible }
            }
        }
        Text {
            id: errorText
            visible: panel.screen && !panel.screen.streamsLoading && panel.screen.streamsError.length > 0
            anchors.top: loadingBar.bottom
            width: parent.width
            padding: 8
            text: panel.screen ? panel.screen.streamsError : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: FixedColors.errorText
            font.pixelSize: 13
        }
        Text {
            id: counter
            objectName: "channelCounter"
            anchors { right: parent.right; top: errorText.visible ? errorText.bottom : loadingBar.bottom; rightMargin: 10; topMargin: 4 }
            visible: text.length > 0
            text: panel.panelState ? panel.panelState.counterText : ""
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: AppTheme.palette.textMuted
        }
        Text {
            visible: panel.screen && (panel.screen.channelPanelView === LiveTvScreenViewModel.NoResults || panel.screen.channelPanelView === LiveTvScreenViewModel.NoChannels)
            anchors.centerIn: parent
            text: panel.screen && panel.screen.channelPanelView === LiveTvScreenViewModel.NoResults ? "Niciun rezultat" : "Niciun canal"
            textFormat: Text.PlainText
            color: AppTheme.palette.textSecondary
            font.pixelSize: 15
        }

        ListView {
            id: view
            objectName: "channelList"
            anchors { left: parent.left; right: parent.right; top: counter.bottom; bottom: parent.bottom; topMargin: 4 }
            clip: true
            model: panel.screen ? panel.screen.channels : null
            visible: count > 0
            keyNavigationEnabled: false
            highlightFollowsCurrentItem: false
            boundsBehavior: Flickable.StopAtBounds
            reuseItems: true
            cacheBuffer: 78 * 3
            focus: true
            // The list's node is the shown panel's.
            function claimNode() { if (panel.panelState && panel.visible) panel.panelState.listFocusNode.item = view }
            Component.onCompleted: claimNode()
            Connections {
                target: panel
                function onVisibleChanged() { view.claimNode() }
            }
            Keys.onPressed: (event) => {
                event.accepted = panel.panelState.keyPressed(event.key, event.modifiers, event.isAutoRepeat)
            }
            Keys.onReleased: (event) => {
                event.accepted = panel.panelState.keyReleased(event.key, event.modifiers, event.isAutoRepeat)
            }

            delegate: ChannelListTile {
                id: row
                required property int index
                required property var model
                number: row.model.number
                listName: row.model.listName
                qualityLabel: row.model.qualityLabel
                logoUrl: row.model.logoUrl
                programmeTitle: row.model.programmeTitle
                timeRange: row.model.timeRange
                archivePill: row.model.archivePill
                favorite: row.model.favorite
                selected: row.model.selected
                previewTarget: row.model.previewTarget
                showVideo: row.model.showVideo
                starting: row.model.starting
                width: ListView.view.width
                height: panel.compact ? 78 : implicitHeight
                compact: panel.compact
                video: panel.video
                onTapped: panel.screen.channelActivated(index)
                onStarClicked: panel.screen.toggleFavorite(index)
                Component.onCompleted: panel.delegatesMade++
            }

            NumberAnimation {
                id: glide
                target: view
                property: "contentY"
                duration: 120
                easing.type: Easing.OutCubic
            }
        }
    }

    function scrollTo(position, animate) {
        const target = panel.panelState.scrollTarget(position, view.count, view.contentY, view.height,
                                                     Math.max(0, view.contentHeight - view.height))
        if (target < 0) return
        glide.stop()
        if (animate) {
            glide.from = view.contentY
            glide.to = target
            glide.start()
        } else {
            view.contentY = target
        }
    }

    Connections {
        target: panel.panelState
        function onScrollRequested(position, animate) { panel.scrollTo(position, animate) }
    }
}
