import QtQuick
import Tarvio.Ui
import Tarvio.Home

// The one focusable tile of the last-channel lane, at the screen's left edge.
TvLeftBoundary {
    id: tile
    objectName: "lastChannel"
    signal activated()
    default property alias content: holder.data

    function coordinator() { return HomeFocusScope.nearestCoordinator() }

    onPressed: tile.activated()
    Keys.onPressed: function(event) {
        const c = coordinator()
        if (event.key === Qt.Key_Up) {
            if (c && !c.focusUpValue(HomeLane.lastChannel)) HomeFocusScope.runFocusNav()
            event.accepted = true
        } else if (event.key === Qt.Key_Down) {
            if (c) c.focusDownValue(HomeLane.lastChannel)
            event.accepted = true
        }
    }
    Component.onCompleted: Qt.callLater.call(null, function() {
        const c = coordinator()
        if (c) c.registerLane(HomeLane.lastChannel, tile)
    })
    Component.onDestruction: {
        const c = coordinator()
        if (c) c.unregisterLane(HomeLane.lastChannel, tile)
    }
    Item { id: holder; anchors.fill: parent }
}
