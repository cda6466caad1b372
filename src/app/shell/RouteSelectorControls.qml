import QtQuick

// The route controls in their sheet form: the session's routes as chips. Until the route
// selection service lands, choosing one opens the route selector page.
Flow {
    id: controls
    property var labels: []
    signal chosen(int index)
    spacing: 8
    visible: labels.length > 0
    Repeater {
        model: controls.labels
        Rectangle {
            required property string modelData
            required property int index
            objectName: "routeChip_" + index
            width: chipText.implicitWidth + 24
            height: 30
            radius: 15
            color: index === 0 ? Qt.rgba(0.37, 0.78, 1, 0.22) : Qt.rgba(1, 1, 1, 0.06)
            border.width: 1
            border.color: index === 0 ? "#5ec8ff" : Qt.rgba(1, 1, 1, 0.18)
            Text {
                id: chipText
                anchors.centerIn: parent
                text: modelData
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 13
            }
            MouseArea { anchors.fill: parent; onClicked: controls.chosen(index) }
        }
    }
}
