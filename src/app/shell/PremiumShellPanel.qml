import QtQuick
import Tarvio.Shell

// The side rail's background panel around the rail column: warm and gold-edged with the cinema
// chrome (translucent over the cosmic backdrop), else deep blue with a cyan edge and a sheen.
Item {
    id: panel
    property bool cinema: false
    property bool cosmic: false
    default property alias content: holder.data
    function tint(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }

    // The glows to the right of the panel.
    SoftShadow {
        readonly property real grow: reach()
        x: (panel.cinema ? 5 : 6) - grow; y: -grow
        width: panel.width + 2 * grow; height: panel.height + 2 * grow
        cornerRadius: 0
        blur: panel.cinema ? 28 : 24
        color: panel.cinema ? panel.tint("#f5a623", 0.07) : panel.tint("#5ec8ff", 0.16)
    }
    SoftShadow {
        visible: !panel.cinema
        readonly property real grow: reach()
        x: 8 - grow; y: -grow
        width: panel.width + 2 * grow; height: panel.height + 2 * grow
        cornerRadius: 0
        blur: 32
        color: panel.tint("#6d28d9", 0.08)
    }
    Rectangle {
        objectName: "shellPanelFill"
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: panel.cinema ? (panel.cosmic ? "#40100e0c" : "#100e0c") : "#101828" }
            GradientStop { position: 0.5; color: panel.cinema ? (panel.cosmic ? "#620a0908" : "#0a0908") : "#0b111d" }
            GradientStop { position: 1; color: panel.cinema ? (panel.cosmic ? "#73070608" : "#070608") : "#060a12" }
        }
    }
    Rectangle {
        objectName: "shellPanelEdge"
        anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
        width: panel.cinema ? 1 : 2
        color: panel.cinema ? panel.tint("#f5a623", 0.22) : panel.tint("#5ec8ff", 0.42)
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    // The sheen over the rail column.
    Rectangle {
        visible: !panel.cinema
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: parent.height * 0.7
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.09) }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0) }
        }
    }
}
