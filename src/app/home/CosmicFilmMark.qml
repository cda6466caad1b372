import QtQuick
import Tarvio.Ui

// A strip of film: an outlined frame with sprocket holes down both sides.
Item {
    id: mark
    property real size: 36
    property color color: FixedColors.filmMark
    width: size
    height: size
    Rectangle {
        anchors.centerIn: parent
        width: mark.size * 0.72
        height: mark.size * 0.9
        radius: 3
        color: "transparent"
        border.width: Math.max(1.5, mark.size / 16)
        border.color: mark.color
        Column {
            anchors { left: parent.left; leftMargin: parent.width * 0.1; verticalCenter: parent.verticalCenter }
            spacing: mark.size * 0.08
            Repeater { model: 4; Rectangle { width: mark.size * 0.08; height: width; color: mark.color } }
        }
        Column {
            anchors { right: parent.right; rightMargin: parent.width * 0.1; verticalCenter: parent.verticalCenter }
            spacing: mark.size * 0.08
            Repeater { model: 4; Rectangle { width: mark.size * 0.08; height: width; color: mark.color } }
        }
    }
}
