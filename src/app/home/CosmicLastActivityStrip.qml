import QtQuick
import Tarvio.Home

// A last-activity lane of the cinematic home: the gap while the picks load, else the continue
// card of its hero (or nothing).
Item {
    id: strip
    property CosmicLastActivityStripViewModel model: CosmicLastActivityStripViewModel {}
    readonly property alias card: card
    implicitHeight: model.stripHeight
    height: implicitHeight
    visible: model.stripHeight > 0

    HomeHeroContinueCard {
        id: card
        objectName: "cosmicLastActivityCard"
        visible: strip.model.showsCard
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 2 }
        model: strip.model.card
        lane: strip.model.lane
    }
}
