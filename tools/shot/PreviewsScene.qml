import QtQuick
import Tarvio.Playback.Previews

// The `previews` scene of `shot`: the live preview pane (left) and the trailer hero's picture
// (right) over the solid-colour channels of the loopback panel, each captioned with what it
// shows.
Rectangle {
    id: scene
    property ChannelPreviewSource channelPreview
    property TrailerPreviewSource trailerPreview
    readonly property real paneWidth: width * 0.42
    color: "#101018"

    Row {
        anchors.centerIn: parent
        spacing: 32
        Column {
            spacing: 8
            LivePreviewVideoSurface {
                id: livePane
                width: scene.paneWidth
                height: width * 9 / 16
                preview: scene.channelPreview
                placeholder: Rectangle {
                    color: "#1c1c28"
                    Text {
                        anchors.centerIn: parent
                        color: "#8888a0"
                        font.pixelSize: 18
                        text: "idle"
                    }
                }
            }
            Text {
                color: "#c8c8d8"
                font.pixelSize: 18
                text: "live preview: " + livePane.showing
            }
        }
        Column {
            spacing: 8
            TrailerPreviewVideoSurface {
                id: trailerPane
                width: scene.paneWidth
                height: width * 9 / 16
                preview: scene.trailerPreview
            }
            Text {
                color: "#c8c8d8"
                font.pixelSize: 18
                text: "trailer: " + trailerPane.showing
            }
        }
    }
}
