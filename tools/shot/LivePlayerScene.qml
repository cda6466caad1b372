import QtQuick
import Tarvio.Frame
import Tarvio.Live

// The `live-player` scene of `shot`: the live player on the loopback panel's channels, each
// playing its own colour, with the overlay's title strip and a typed channel number.
Rectangle {
    id: scene
    property ServiceScope services
    color: "black"
    LivePlayerScreen {
        services: scene.services
        anchors.fill: parent
        focus: true
    }
}
