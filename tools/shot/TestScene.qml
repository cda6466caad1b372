import QtQuick

// The built-in scene of `shot`: colour blocks, text and a centred square whose colour the
// tool's tests check.
Rectangle {
    color: "black"

    Row {
        anchors.top: parent.top
        anchors.left: parent.left
        Repeater {
            model: ["#e74c3c", "#27ae60", "#2980b9", "#f1c40f", "#ffffff"]
            Rectangle {
                required property string modelData
                width: 64
                height: 64
                color: modelData
            }
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: parent.width / 4
        height: parent.height / 4
        color: "#2e86de"
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        text: "Tarvio Pro"
        color: "white"
        font.pixelSize: 32
    }
}
