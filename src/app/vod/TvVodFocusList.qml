import QtQuick
import Tarvio.Ui
import Tarvio.Vod

// The title list: rows of one height made as they come into view, one focus item for the whole
// list, and one ring painted on the state's rectangle over the focused row.
Item {
    id: list
    property TvVodFocusListState listState
    property var model
    // Rows are exactly the state's `rowHeight` high.
    property Component delegate
    property bool tvLayout: false
    property var keyPressed: null
    property var keyReleased: null
    readonly property alias view: view

    Binding { target: list.listState; property: "tvLayout"; value: list.tvLayout }
    Binding { target: list.listState; property: "boxWidth"; value: list.width }
    Binding { target: list.listState; property: "viewportHeight"; value: view.height }
    Binding { target: list.listState; property: "contentExtent"; value: view.contentHeight + view.topMargin + view.bottomMargin }
    Component.onCompleted: {
        if (!listState) return
        listState.box = list
        listState.focusNode.item = view
    }
    Component.onDestruction: {
        if (!listState) return
        if (listState.box === list) listState.box = null
        if (listState.focusNode.item === view) listState.focusNode.item = null
    }

    ListView {
        id: view
        objectName: "vodList"
        anchors.fill: parent
        clip: true
        model: list.model
        keyNavigationEnabled: false
        highlightFollowsCurrentItem: false
        // No current item: the view would give it the focus, which the view itself holds.
        currentIndex: -1
        onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1
        boundsBehavior: Flickable.StopAtBounds
        readonly property real pad: list.listState ? list.listState.padding : 12
        topMargin: pad
        bottomMargin: pad
        leftMargin: pad
        rightMargin: pad
        spacing: list.listState ? list.listState.spacing : 8
        cacheBuffer: 0
        delegate: list.delegate
        onContentYChanged: if (list.listState) list.listState.scrolled(contentY - originY + topMargin)
        onMovementStarted: if (list.listState) list.listState.viewerScrolled()
        Keys.onPressed: (event) => { if (list.keyPressed) list.keyPressed.call(null, event) }
        Keys.onReleased: (event) => { if (list.keyReleased) list.keyReleased.call(null, event) }
    }
    Connections {
        target: list.listState
        function onJumpRequested(offset) { view.contentY = offset - view.topMargin + view.originY }
    }
    TvPosterFocusFrame {
        objectName: "vodListRing"
        visible: list.listState !== null && list.listState.hasRing
        x: list.listState ? list.listState.ringRect.x : 0
        y: list.listState ? list.listState.ringRect.y : 0
        width: list.listState ? list.listState.ringRect.width : 0
        height: list.listState ? list.listState.ringRect.height : 0
        grid: false
        focused: true
    }
}
