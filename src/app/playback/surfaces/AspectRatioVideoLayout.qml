import QtQuick
import Tarvio.Playback.Surfaces

// A player's picture laid out by the aspect-ratio mode of the TV settings: a reduced-size
// StableMpvVideo with the mode's fit, in the mode's box, on black.
Rectangle {
    id: root

    // The player to show; none draws black.
    property VideoSurfaceSource source: null
    // The stored text of the TV settings' aspect-ratio mode ("auto", "zoom", "ratio4x3", ...).
    property string aspectRatioMode: "auto"
    // True once the device record is known (always, on this system): the device is TV-class.
    property bool deviceKnown: false
    // A title that plays without a picture gets its video track selected anew now and then.
    property bool restartsStalledVideo: false
    // The size the picture is drawn at before it is scaled to the box (the live views' reduced one).
    property int outputWidth: 854
    property int outputHeight: 480

    readonly property bool tvLayout: AspectRatioLayout.shouldUseTvVideoLayout(deviceKnown, width)
    readonly property rect box: AspectRatioLayout.box(aspectRatioMode, width, height)

    color: "black"

    // A new key builds a new surface: another player, picture size or mode.
    Repeater {
        model: [AspectRatioLayout.surfaceKey(root.source ? root.source.playerKey : "",
                                             root.source ? root.source.pictureSize : Qt.size(0, 0),
                                             root.aspectRatioMode)]

        StableMpvVideo {
            x: root.box.x
            y: root.box.y
            width: root.box.width
            height: root.box.height
            source: root.source
            restartsStalledVideo: root.restartsStalledVideo
            fit: AspectRatioLayout.fit(root.aspectRatioMode)
            outputSize.width: root.outputWidth
            outputSize.height: root.outputHeight
        }
    }
}
