import QtQuick

// The side rail's panel: a deep blue column with a bright edge on the right, a soft glow past
// it and a sheen over the top of the rail.
Item {
    id: panel
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#101828" }
            GradientStop { position: 1; color: "#060a12" }
        }
    }
    // Blue and violet light spilling past the right edge.
    Rectangle {
        x: panel.width
        width: 28
        height: panel.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(0x5e / 255, 0xc8 / 255, 1, 0.16) }
            GradientStop { position: 0.5; color: Qt.rgba(0x6d / 255, 0x28 / 255, 0xd9 / 255, 0.08) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.09) }
            GradientStop { position: 0.7; color: "transparent" }
        }
    }
    Rectangle {
        objectName: "railPanelEdge"
        anchors.right: parent.right
        width: 2
        height: parent.height
        color: Qt.rgba(0x5e / 255, 0xc8 / 255, 1, 0.42)
    }
}
