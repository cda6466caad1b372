import QtQuick
import Tarvio.Ui
import Tarvio.Home

// A horizontal lane of focusable items. The coordinator enters it through `entry`, which always
// lands on the first item; Right/Left jump the list by whole items, Up and Down leave the lane.
Item {
    id: root
    property int lane: -1
    property int itemCount: 0
    // The items as a list model (its `count` is `itemCount`), or none.
    property var rows: null
    // Built for each item with `index` and, over `rows`, `record` (the row's roles) in its context.
    property Component itemDelegate
    property real itemWidth: 132
    property real itemSpacing: 14
    property real laneHeight: 198
    signal activated(int index)

    readonly property alias list: list
    readonly property int focusedIndex: list.activeFocus ? list.currentIndex : -1

    implicitHeight: itemCount > 0 ? laneHeight : 0
    height: implicitHeight
    visible: itemCount > 0

    function offsetOf(index) {
        const most = Math.max(0, list.contentWidth + list.leftMargin + list.rightMargin - list.width)
        return Math.max(0, Math.min(index * (root.itemWidth + root.itemSpacing), most)) - list.leftMargin
    }
    function focusItem(index) {
        if (index < 0 || index >= root.itemCount) return
        list.currentIndex = index
        list.contentX = offsetOf(index)
        if (list.currentItem) list.currentItem.forceActiveFocus()
    }
    function coordinator() { return HomeFocusScope.nearestCoordinator() }
    function registerEntry() {
        const c = coordinator()
        if (c && root.itemCount > 0) c.registerLane(root.lane, entry)
    }

    // A later turn, but never after the lane is gone (a queued Qt.callLater outlives it).
    Timer { id: registerLater; interval: 0; onTriggered: root.registerEntry() }
    onItemCountChanged: {
        if (itemCount > 0) registerLater.restart()
        else { const c = coordinator(); if (c) c.unregisterLane(root.lane, entry) }
        if (list.currentIndex >= itemCount) list.currentIndex = Math.max(0, itemCount - 1)
    }
    Component.onCompleted: if (itemCount > 0) registerLater.restart()
    Component.onDestruction: { const c = coordinator(); if (c) c.unregisterLane(root.lane, entry) }

    // The lane's entry node: focus given to it moves on to the first item.
    Item {
        id: entry
        objectName: "laneEntry"
        activeFocusOnTab: false
        onActiveFocusChanged: if (activeFocus) root.focusItem(0)
    }

    ListView {
        id: list
        anchors.fill: parent
        visible: root.itemCount > 0
        orientation: ListView.Horizontal
        model: root.rows ? root.rows : root.itemCount
        spacing: root.itemSpacing
        leftMargin: 16
        rightMargin: 16
        clip: false
        boundsBehavior: Flickable.StopAtBounds
        highlightMoveDuration: 0
        highlightRangeMode: ListView.NoHighlightRange
        delegate: TvFocusable {
            id: tile
            required property int index
            required property var model
            objectName: "laneItem" + index
            width: root.itemWidth
            height: root.laneHeight
            onPressed: root.activated(index)
            Keys.onPressed: function(event) {
                const c = root.coordinator()
                switch (event.key) {
                case Qt.Key_Right:
                    if (index + 1 < root.itemCount) { root.focusItem(index + 1); event.accepted = true }
                    break
                case Qt.Key_Left:
                    if (index === 0) TvShellScope.requestMainNavigation()
                    else root.focusItem(index - 1)
                    event.accepted = true
                    break
                case Qt.Key_Up:
                    if (c && !c.focusUpValue(root.lane)) HomeFocusScope.runFocusNav()
                    event.accepted = true
                    break
                case Qt.Key_Down:
                    if (c) c.focusDownValue(root.lane)
                    event.accepted = true
                    break
                }
            }
            Loader {
                anchors.fill: parent
                sourceComponent: root.itemDelegate
                property int index: tile.index
                property var record: root.rows ? tile.model : null
            }
        }
    }
}
