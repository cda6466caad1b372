import QtQuick
import Tarvio.Ui
import Tarvio.Radio

// The full-screen view's animated background: the dark ground, two clouds, the nebula picture
// and the vignette (one layer), a slow pulse of the accent (28 s) and a glow that follows the sound's
// level. Every layer is painted once; the animations only change opacities and scales.
Item {
    id: nebula
    // The mean level, 0 to 1.
    property real level: 0
    readonly property color accent: TvTheme.palette.primaryRed

    clip: true

    RadioNebulaLayer {
        objectName: "radioNebulaGround"
        anchors.fill: parent
        kind: RadioNebulaLayer.Ground
    }
    RadioNebulaLayer {
        id: pulse
        objectName: "radioNebulaPulse"
        // A circle of 0.7 of the shorter side about (0, -0.1).
        readonly property real r: 0.7 * Math.min(nebula.width, nebula.height)
        x: nebula.width / 2 - r
        y: nebula.height / 2 * 0.9 - r
        width: 2 * r
        height: 2 * r
        kind: RadioNebulaLayer.Pulse
        accent: nebula.accent
        // 0.04 + 0.05 × (0.5 + 0.5 sin 2πt), t running 0 to 1 every 28 s; stepped four times a
        // second (a step changes the opacity by 0.0015 at most), so the pulse alone never asks
        // for a frame at the screen's rate.
        property real t: 0
        opacity: 0.04 + 0.05 * (0.5 + 0.5 * Math.sin(2 * Math.PI * pulse.t))
        Timer {
            interval: 250
            repeat: true
            running: pulse.visible
            onTriggered: pulse.t = (pulse.t + 250 / 28000) % 1
        }
    }
    RadioNebulaLayer {
        id: glow
        objectName: "radioNebulaGlow"
        // A circle of 0.5 + 0.1 v of the shorter side about (0, -0.15).
        readonly property real v: Math.max(0, Math.min(1, nebula.level))
        readonly property real r: 0.5 * Math.min(nebula.width, nebula.height)
        x: nebula.width / 2 - r
        y: nebula.height / 2 * 0.85 - r
        width: 2 * r
        height: 2 * r
        kind: RadioNebulaLayer.Glow
        accent: nebula.accent
        opacity: 0.08 + 0.22 * v
        scale: (0.5 + 0.1 * v) / 0.5
    }
}
