import QtQuick

// A television with two antennae: the live-TV mark of the channel cards.
Item {
    id: mark
    property real size: 30
    property color color: "white"
    width: size
    height: size
    Rectangle {
        x: mark.size * 0.08
        y: mark.size * 0.28
        width: mark.size * 0.84
        height: mark.size * 0.6
        radius: mark.size * 0.08
        color: "transparent"
        border.width: Math.max(1.5, mark.size / 14)
        border.color: mark.color
    }
    Rectangle {
        x: mark.size * 0.5 - width / 2; y: mark.size * 0.04
        width: Math.max(1.5, mark.size / 14); height: mark.size * 0.28
        rotation: -35; transformOrigin: Item.Bottom
        color: mark.color
    }
    Rectangle {
        x: mark.size * 0.5 - width / 2; y: mark.size * 0.04
        width: Math.max(1.5, mark.size / 14); height: mark.size * 0.28
        rotation: 35; transformOrigin: Item.Bottom
        color: mark.color
    }
}
