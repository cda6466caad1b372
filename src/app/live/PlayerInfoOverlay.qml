import QtQuick
import Tarvio.Ui

// The media diagnostics: one fact per line of the latest statistics snapshot.
Rectangle {
    id: root
    property var lines: []
    property string estimatedMark
    width: 220
    implicitHeight: column.implicitHeight + 16
    radius: 8
    color: FixedColors.shade(0.54)
    border.color: FixedColors.light(0.12)

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: 8
        spacing: 1
        Repeater {
            model: root.lines
            Text {
                required property string modelData
                width: column.width
                text: modelData
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 11
                color: FixedColors.light(0.8)
            }
        }
        Text {
            visible: root.estimatedMark.length > 0
            text: root.estimatedMark
            textFormat: Text.PlainText
            font.pixelSize: 9
            color: FixedColors.light(0.5)
        }
    }
}
