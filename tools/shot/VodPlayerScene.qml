import QtQuick
import Tarvio.Frame
import Tarvio.Vod

// The `vod-player` scene of `shot`: the movie player on the loopback panel's first episode.
Rectangle {
    id: scene
    property ServiceScope services
    color: "black"
    VodPlayerScreen {
        services: scene.services
        anchors.fill: parent
        focus: true
    }
}
