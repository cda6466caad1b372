import QtQuick
import Tarvio.Ui
import Tarvio.Vod

// The poster grid: cells made as they come into view, one focus item for the whole grid, and
// one ring painted on the state's rectangle over the focused cell. The screen handles the keys.
Item {
    id: grid
    property TvVodFocusGridState gridState
    property var model
    // Cells are `cellWidth` by `cellHeight`; the grid adds the gaps.
    property Component delegate
    property int columns: 4
    property bool tvLayout: false
    property real childAspectRatio: 0.58
    // function(event): the screen's key handlers; they set event.accepted.
    property var keyPressed: null
    property var keyReleased: null
    readonly property real cellWidth: gridState ? gridState.cellWidth : 0
    readonly property real cellHeight: gridState ? gridState.cellHeight : 0
    readonly property alias view: view

    Binding { target: grid.gridState; property: "columns"; value: grid.columns }
    Binding { target: grid.gridState; property: "tvLayout"; value: grid.tvLayout }
    Binding { target: grid.gridState; property: "childAspectRatio"; value: grid.childAspectRatio }
    Binding { target: grid.gridState; property: "boxWidth"; value: grid.width }
    Binding { target: grid.gridState; property: "viewportHeight"; value: view.height }
    Binding { target: grid.gridState; property: "contentExtent"; value: view.contentHeight + view.topMargin + view.bottomMargin }
    Component.onCompleted: {
        if (!gridState) return
        gridState.box = grid
        gridState.focusNode.item = view
    }
    Component.onDestruction: {
        if (!gridState) return
        if (gridState.box === grid) gridState.box = null
        if (gridState.focusNode.item === view) gridState.focusNode.item = null
    }

    GridView {
        id: view
        objectName: "vodGrid"
        anchors.fill: parent
        clip: true
        model: grid.model
        keyNavigationEnabled: false
        highlightFollowsCurrentItem: false
        // No current item: the view would give it the focus, which the view itself holds.
        currentIndex: -1
        onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1
        boundsBehavior: Flickable.StopAtBounds
        readonly property real pad: grid.gridState ? grid.gridState.padding : 12
        readonly property real gap: grid.gridState ? grid.gridState.spacing : 6
        topMargin: pad
        leftMargin: pad
        // One gap less on the right and below, so `columns` cells of the state's width fit.
        rightMargin: pad - gap - 0.5
        bottomMargin: pad - gap
        cellWidth: grid.cellWidth + gap
        cellHeight: grid.cellHeight + gap
        cacheBuffer: 0
        delegate: grid.delegate
        onContentYChanged: if (grid.gridState) grid.gridState.scrolled(contentY - originY + topMargin)
        onMovementStarted: if (grid.gridState) grid.gridState.viewerScrolled()
        Keys.onPressed: (event) => { if (grid.keyPressed) grid.keyPressed.call(null, event) }
        Keys.onReleased: (event) => { if (grid.keyReleased) grid.keyReleased.call(null, event) }
    }
    Connections {
        target: grid.gridState
        function onJumpRequested(offset) { view.contentY = offset - view.topMargin + view.originY }
    }
    TvPosterFocusFrame {
        objectName: "vodGridRing"
        visible: grid.gridState !== null && grid.gridState.hasRing
        x: grid.gridState ? grid.gridState.ringRect.x : 0
        y: grid.gridState ? grid.gridState.ringRect.y : 0
        width: grid.gridState ? grid.gridState.ringRect.width : 0
        height: grid.gridState ? grid.gridState.ringRect.height : 0
        grid: true
        focused: true
        ringColor: grid.gridState ? grid.gridState.ringColor : "transparent"
        glowColor: grid.gridState ? grid.gridState.ringGlowColor : "transparent"
    }
}
