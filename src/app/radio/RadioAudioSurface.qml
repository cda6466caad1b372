import QtQuick
import Tarvio.Frame
import Tarvio.Playback.Surfaces
import Tarvio.Radio

// The radio's video engine needs a surface in the window before it starts: the shell keeps this
// one mounted (by address). 48 by 48 while the video engine plays, else 0 by 0; it takes no
// pointer input. Qt Quick draws nothing at opacity 0, and an undrawn surface holds the engine's
// frames (and with them its sound), so it is drawn all but transparent.
Item {
    id: surface
    // The program's services: the one radio player.
    property ServiceScope services
    property RadioPlayerBarViewModel viewModel: RadioPlayerBarViewModel { services: surface.services }
    readonly property bool shown: surface.viewModel.player !== null && surface.viewModel.player.videoSource !== null

    width: surface.shown ? 48 : 0
    height: surface.shown ? 48 : 0
    enabled: false

    AppVideoView {
        objectName: "radioAudioSurfaceView"
        anchors.fill: parent
        visible: surface.shown
        opacity: 0.01
        fit: "contain"
        source: surface.viewModel.player ? surface.viewModel.player.videoSource : null
    }
}
