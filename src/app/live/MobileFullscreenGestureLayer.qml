import QtQuick
import Tarvio.Live
import Tarvio.Ui

// Over the compact player's picture while its state is enabled: a tap runs the player's tap
// action, a vertical drag sets the brightness, shown at the left edge until 900 ms after the last
// step. Disabled, it has no area of its own and the picture's pointer handling has every event.
Item {
    id: root
    property MobileFullscreenGestureLayerState gestures
    readonly property bool active: gestures ? gestures.enabled : false

    MouseArea {
        id: area
        objectName: "gestureArea"
        anchors.fill: parent
        enabled: root.active
        visible: root.active
        property real lastY: 0
        property bool dragging: false
        onPressed: (mouse) => { lastY = mouse.y; dragging = false }
        onPositionChanged: (mouse) => {
            const dy = mouse.y - lastY
            if (!dragging && Math.abs(dy) < 8) return
            dragging = true
            lastY = mouse.y
            root.gestures.dragStep(dy)
        }
        onReleased: { if (!dragging) root.gestures.tap() }
    }

    Rectangle {
        objectName: "brightnessIndicator"
        visible: root.gestures ? root.gestures.indicatorShown : false
        x: 28
        anchors.verticalCenter: parent.verticalCenter
        width: 180
        height: 96
        radius: 14
        color: FixedColors.shade(0.72)
        Column {
            anchors.centerIn: parent
            spacing: 8
            Row {
                spacing: 8
                Text {
                    text: "☀"
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    color: FixedColors.onPicture
                }
                Text {
                    text: root.gestures ? root.gestures.title : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: FixedColors.onPicture
                }
            }
            Rectangle {
                width: 120
                height: 6
                radius: 3
                color: FixedColors.light(0.25)
                Rectangle {
                    width: parent.width * (root.gestures ? root.gestures.shownLevel : 0)
                    height: parent.height
                    radius: parent.radius
                    color: FixedColors.amber
                }
            }
            Text {
                objectName: "brightnessLevel"
                text: root.gestures ? root.gestures.levelText : ""
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.family: "monospace"
                color: FixedColors.onPicture
            }
        }
    }
}
