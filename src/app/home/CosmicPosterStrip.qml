import QtQuick
import Tarvio.Ui
import Tarvio.Home

// One lane of the cinematic home: focusable tiles over a cover model, with every remote key in
// and out of the lane. Posters are 132 × 198, live (or compact) tiles 168 × 96, 14 apart; Right
// and Left jump the list by whole tiles, no animation.
Item {
    id: strip
    property int lane: -1
    property CosmicCoverListModel covers: null
    property bool autofocusFirst: false
    property bool liveBroadcastTiles: false
    property bool compactTiles: false
    property bool reserveWhenEmpty: false
    property real topPadding: 0
    property int focusLaneAbove: -1
    property int focusLaneBelow: -1
    property bool dwellEnabled: false
    signal activated(int index)
    signal itemFocused(int index)
    signal liveDwell(int index)
    signal menuRequested(int index)

    readonly property bool liveTileSize: liveBroadcastTiles || compactTiles
    readonly property real tileWidth: liveTileSize ? 168 : 132
    readonly property real tileHeight: liveTileSize ? 96 : 198
    readonly property int gap: 14
    readonly property int itemCount: covers ? covers.count : 0
    readonly property int nodeCount: itemCount > 0 ? itemCount : (reserveWhenEmpty ? 1 : 0)
    readonly property alias list: list
    readonly property real scrollOffset: list.contentX - list.originX

    implicitHeight: nodeCount > 0 ? topPadding + tileHeight + 8 + 10 : 0
    height: implicitHeight
    visible: nodeCount > 0

    function coordinator() { return HomeFocusScope.nearestCoordinator() }
    function registerEntry() {
        const c = coordinator()
        if (c && strip.nodeCount > 0) c.registerLane(strip.lane, entry)
    }
    function offsetOf(index) {
        const most = Math.max(0, list.contentWidth + list.rightMargin - list.width)
        return Math.max(0, Math.min(index * (strip.tileWidth + strip.gap), most))
    }
    function focusTile(index) {
        if (strip.itemCount === 0) { placeholder.forceActiveFocus(); return }
        if (index < 0 || index >= strip.itemCount) return
        list.currentIndex = index
        list.contentX = list.originX + offsetOf(index)
        if (list.currentItem) list.currentItem.forceActiveFocus()
    }
    function goToRail() { HomeShellLink.enterSidebar(strip) }
    // The keys of tile `index` (the placeholder is tile 0 of an empty lane); true when used.
    function handleKey(index, event) {
        const c = coordinator()
        const valid = index >= 0 && index < strip.itemCount
        if (event.key === Qt.Key_Menu) {
            if (valid) strip.menuRequested(index)
            return true
        }
        switch (event.key) {
        case Qt.Key_Right:
            if (index + 1 < strip.itemCount) { focusTile(index + 1); return true }
            return false
        case Qt.Key_Left:
            if (index > 0) focusTile(index - 1)
            else goToRail()
            return true
        case Qt.Key_Down:
            if (c) c.focusDownValue(strip.lane,
                                    strip.focusLaneBelow >= 0 && c.hasLaneValue(strip.focusLaneBelow)
                                        ? strip.focusLaneBelow : -1)
            return true
        case Qt.Key_Up:
            if (c && strip.focusLaneAbove >= 0 && c.hasLaneValue(strip.focusLaneAbove)) {
                c.focusLaneValue(strip.focusLaneAbove)
            } else if (strip.lane === HomeLane.topChannels && strip.dwellEnabled && valid) {
                dwell.stop()
                strip.liveDwell(index)
            } else {
                goToRail()
            }
            return true
        }
        return false
    }
    function tileFocused(index) {
        const c = coordinator()
        if (c) c.remember(strip.lane)
        if (index < 0 || index >= strip.itemCount) return
        strip.itemFocused(index)
        if (strip.liveBroadcastTiles && strip.dwellEnabled) { dwell.index = index; dwell.restart() }
    }

    // The first tile takes focus once, whether the lane's covers were there when it was made or
    // came later; a late lane leaves focus where the viewer has already moved it.
    property bool autofocusDone: false
    function autofocusIfDue() {
        if (autofocusDone || !autofocusFirst || nodeCount === 0) return
        autofocusDone = true
        const c = coordinator()
        if (c && c.lastLane >= 0 && c.lastLane !== strip.lane) return
        focusLater.restart()
    }
    // Later turns, but never after the strip is gone (a queued Qt.callLater outlives it).
    Timer { id: focusLater; interval: 0; onTriggered: strip.focusTile(0) }
    Timer { id: registerLater; interval: 0; onTriggered: strip.registerEntry() }
    Timer {
        id: refocusLater
        interval: 0
        onTriggered: strip.focusTile(Math.max(0, Math.min(list.currentIndex, strip.itemCount - 1)))
    }
    onAutofocusFirstChanged: autofocusIfDue()
    onNodeCountChanged: {
        if (nodeCount > 0) registerLater.restart()
        else { const c = coordinator(); if (c) c.unregisterLane(strip.lane, entry) }
        autofocusIfDue()
    }
    Component.onCompleted: {
        if (nodeCount > 0) registerLater.restart()
        autofocusIfDue()
    }
    Component.onDestruction: {
        dwell.stop()
        const c = coordinator()
        if (c) c.unregisterLane(strip.lane, entry)
    }

    Timer {
        id: dwell
        property int index: -1
        interval: 2800
        onTriggered: if (index >= 0 && index < strip.itemCount) strip.liveDwell(index)
    }

    // The lane's entry: focus handed to it lands on the first tile.
    Item {
        id: entry
        objectName: "stripEntry"
        onActiveFocusChanged: if (activeFocus) strip.focusTile(0)
    }

    TvFocusable {
        id: placeholder
        objectName: "stripPlaceholder"
        visible: strip.itemCount === 0 && strip.reserveWhenEmpty
        focusColor: CosmicShellTheme.accent
        y: strip.topPadding
        width: strip.tileWidth
        height: strip.tileHeight
        Keys.onPressed: function(event) { event.accepted = strip.handleKey(0, event) }
        onFocusChange: function(focused) { if (focused) strip.tileFocused(-1) }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: FixedColors.light(0.06)
            border.color: FixedColors.light(0.08)
            border.width: 1
            BusyIndicatorRing { anchors.centerIn: parent }
        }
    }

    ListView {
        id: list
        visible: strip.itemCount > 0
        y: strip.topPadding
        width: parent.width
        height: strip.tileHeight + 8
        orientation: ListView.Horizontal
        model: strip.covers
        spacing: strip.gap
        rightMargin: 8
        boundsBehavior: Flickable.StopAtBounds
        highlightMoveDuration: 0
        highlightRangeMode: ListView.NoHighlightRange
        // A focused cover that moves in its lane (the ranks change) stays in view where it went.
        onCurrentIndexChanged: if (activeFocus) contentX = originX + strip.offsetOf(currentIndex)
        delegate: TvFocusable {
            id: tile
            required property int index
            required property string title
            required property string imageUrl
            required property string kind
            required property int rank
            required property color accent
            required property bool favorite
            objectName: "tile" + index
            width: strip.tileWidth
            height: strip.tileHeight
            focusColor: CosmicShellTheme.accent
            onPressed: strip.activated(index)
            onFocusChange: function(focused) {
                if (focused) strip.tileFocused(index)
                else if (dwell.index === index) dwell.stop()
            }
            Keys.onPressed: function(event) { event.accepted = strip.handleKey(index, event) }
            // The focused cover left the lane: the focus goes to the cover now at its place.
            ListView.onRemove: if (tile.activeFocus) refocusLater.restart()
            Loader {
                anchors.fill: parent
                sourceComponent: strip.liveBroadcastTiles && tile.kind === "live" ? liveCard : posterCard
            }
            Component {
                id: liveCard
                CosmicLiveChannelCard {
                    name: tile.title
                    logoUrl: tile.imageUrl
                    rank: tile.rank
                    accent: tile.accent
                }
            }
            Component {
                id: posterCard
                CosmicPosterCard {
                    title: tile.title
                    imageUrl: tile.imageUrl
                    favorite: tile.favorite
                }
            }
        }
    }

    component BusyIndicatorRing: Item {
        width: 22
        height: 22
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 2
            border.color: FixedColors.light(0.35)
        }
        Rectangle {
            width: 6; height: 6; radius: 3
            color: CosmicShellTheme.accent
            x: parent.width / 2 - 3 + 8 * Math.cos(spin.angle)
            y: parent.height / 2 - 3 + 8 * Math.sin(spin.angle)
        }
        // Only while shown: a running animation asks for a frame on every tick.
        NumberAnimation on rotation { id: spin; property real angle: 0; from: 0; to: 360; duration: 1000; loops: Animation.Infinite; running: visible }
    }
}
