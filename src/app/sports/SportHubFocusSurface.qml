import QtQuick
import Tarvio.Shell
import Tarvio.Ui

// The focus look of every hub tile: grown by 1.03, a light border and a white glow over a deep
// shadow while focused; a faint border and a soft shadow otherwise; the content clipped.
Item {
    id: surface
    property bool focusedLook: false
    property real radius: 16
    property real focusScale: 1.03
    default property alias content: body.data

    scale: surface.focusedLook ? surface.focusScale : 1.0
    Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    SoftShadow {
        readonly property real reachOut: reach()
        x: -reachOut; y: -reachOut + (surface.focusedLook ? 6 : 3)
        width: surface.width + 2 * reachOut; height: surface.height + 2 * reachOut
        color: FixedColors.shade(surface.focusedLook ? 0.38 : 0.2)
        blur: surface.focusedLook ? 16 : 8
        cornerRadius: surface.radius
    }
    SoftShadow {
        readonly property real reachOut: reach()
        visible: surface.focusedLook
        x: -reachOut; y: -reachOut
        width: surface.width + 2 * reachOut; height: surface.height + 2 * reachOut
        color: FixedColors.light(0.22)
        blur: 20
        spread: 0.5
        cornerRadius: surface.radius
    }
    Item {
        id: body
        anchors.fill: parent
        clip: true
    }
    Rectangle {
        anchors.fill: parent
        radius: surface.radius
        color: "transparent"
        border.width: surface.focusedLook ? 2 : 1
        border.color: surface.focusedLook ? AppTheme.withAlpha(FixedColors.focusRing, 0.92) : FixedColors.light(0.07)
        Behavior on border.width { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
    }
}
