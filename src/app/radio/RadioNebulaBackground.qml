import QtQuick
import Tarvio.Ui
import Tarvio.Radio

// The full-screen view's animated background: the dark ground and two clouds, the nebula
// picture, a slow pulse of the accent (28 s) and a glow that follows the sound's level. Every
// layer is painted once; the animations only change opacities and scales.
Item {
    id: nebula
    // The mean level, 0 to 1.
    property real level: 0
    readonly property color accent: TvTheme.palette.primaryRed

    clip: true

    RadioNebulaLayer { anchors.fill: parent; kind: RadioNebulaLayer.Ground }
    RadioNebulaLayer { anchors.fill: parent; kind: RadioNebulaLayer.BlueCloud }
    RadioNebulaLayer { anchors.fill: parent; kind: RadioNebulaLayer.MagentaCloud }
    Image {
        objectName: "radioNebulaPicture"
        anchors.fill: parent
        source: "qrc:/assets/cinema/bg_nebula.png"
        sourceSize.width: 960
        sourceSize.height: 640
        fillMode: Image.PreserveAspectCrop
        opacity: 0.72
        smooth: false
        cache: true
        asynchronous: true
    }
    RadioNebulaLayer {
        id: pulse
        objectName: "radioNebulaPulse"
        anchors.fill: parent
        kind: RadioNebulaLayer.Pulse
        accent: nebula.accent
        // 0.04 + 0.05 × (0.5 + 0.5 sin 2πt): a sine between 0.04 and 0.09 every 28 s.
        property real wave
        opacity: 0.04 + 0.05 * wave
        SequentialAnimation on wave {
            loops: Animation.Infinite
            NumberAnimation { from: 0.5; to: 1; duration: 7000; easing.type: Easing.OutSine }
            NumberAnimation { from: 1; to: 0; duration: 14000; easing.type: Easing.InOutSine }
            NumberAnimation { from: 0; to: 0.5; duration: 7000; easing.type: Easing.InSine }
        }
    }
    RadioNebulaLayer {
        id: glow
        objectName: "radioNebulaGlow"
        anchors.fill: parent
        kind: RadioNebulaLayer.Glow
        accent: nebula.accent
        readonly property real v: Math.max(0, Math.min(1, nebula.level))
        opacity: 0.08 + 0.22 * v
        transform: Scale {
            origin.x: glow.centre.x
            origin.y: glow.centre.y
            xScale: (0.5 + 0.1 * glow.v) / 0.5
            yScale: (0.5 + 0.1 * glow.v) / 0.5
        }
    }
}
