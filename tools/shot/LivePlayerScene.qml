import QtQuick
import Tarvio.Live

// The `live-player` scene of `shot`: the live player on the loopback panel's channels, each
// playing its own colour, with the overlay's title strip and a typed channel number.
Rectangle {
    color: "black"
    LivePlayerScreen {
        anchors.fill: parent
        focus: true
    }
}
