import QtQuick
import Tarvio.Frame
import Tarvio.Live
import Tarvio.Ui

// Which route serves the playback and how fast it answers, for a few seconds at the top centre.
// It takes no input: presses reach what lies under it.
Item {
    id: root
    // The program's services, for the state made here.
    property ServiceScope services
    property real badgeScale: 1.0
    property real topInset: 0
    readonly property real s: badgeState.scale
    visible: badgeState.shown
    enabled: false
    width: Math.max(circle.width, label.width)
    height: circle.height + 4 * s + label.height
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    y: topInset + 10 * s

    RouteIndicatorBadgeState {
        id: badgeState
        services: root.services
        scale: root.badgeScale
    }

    Rectangle {
        id: circle
        anchors.horizontalCenter: parent.horizontalCenter
        width: badgeState.diameter
        height: width
        radius: width / 2
        color: FixedColors.shade(0.6)
        border.color: FixedColors.light(0.7)
        border.width: 1.5 * root.s
        Text {
            objectName: "routeBadgeNumber"
            anchors.centerIn: parent
            text: badgeState.routeText
            textFormat: Text.PlainText
            font.pixelSize: 18 * root.s
            font.bold: true
            color: FixedColors.onPicture
        }
    }
    Rectangle {
        id: label
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: circle.bottom
        anchors.topMargin: 4 * root.s
        width: latency.implicitWidth + 16 * root.s
        height: latency.implicitHeight + 4 * root.s
        radius: 6 * root.s
        color: FixedColors.shade(0.72)
        Text {
            id: latency
            objectName: "routeBadgeLatency"
            anchors.centerIn: parent
            text: badgeState.latencyText
            textFormat: Text.PlainText
            font.pixelSize: 13 * root.s
            font.family: "monospace"
            style: Text.Outline
            styleColor: FixedColors.shade(0.6)
            color: badgeState.latencyColor
        }
    }
}
