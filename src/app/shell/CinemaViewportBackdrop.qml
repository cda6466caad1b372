import QtQuick
import Tarvio.Shell

// The warm cinema backdrop of the page area (cinema chrome on, cosmic shell off): the painted
// layers, the fixed grain, then the page.
Item {
    id: backdrop
    default property alias content: page.data

    CinemaBackdropLayers {
        objectName: "cinemaLayers"
        anchors.fill: parent
    }
    CinemaGrainOverlay {
        objectName: "cinemaGrain"
        anchors.fill: parent
        grainOpacity: 0.028
    }
    Item {
        id: page
        anchors.fill: parent
    }
}
