import QtQuick
import Tarvio.Shell

// The brand at the top of the side rail: the painted mark alone on the compact rail (62 px
// high), the mark with the name and "PREMIUM TV" on the extended one (84 px).
Item {
    id: header
    property bool extended: true
    readonly property real markSize: extended ? 48 : 40
    implicitHeight: extended ? 84 : 62

    Row {
        anchors { left: parent.left; leftMargin: header.extended ? 10 : (parent.width - width) / 2; verticalCenter: parent.verticalCenter }
        spacing: 8
        Item {
            width: header.markSize
            height: header.markSize
            // A soft blue glow behind the mark.
            Rectangle {
                visible: header.extended
                anchors { fill: parent; margins: -4 }
                radius: 12
                color: Qt.rgba(0x5e / 255, 0xc8 / 255, 1, 0.22)
            }
            BrandLogo {
                objectName: "railBrandMark"
                size: header.markSize
                painted: true
                spacing: 0
            }
        }
        Column {
            visible: header.extended
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                text: "TARVIO"
                textFormat: Text.PlainText
                color: "#8fe8ff"
                font.pixelSize: 15
                font.weight: Font.ExtraBold
                font.letterSpacing: 6.5
                lineHeight: 1.0
            }
            Text {
                text: "PREMIUM TV"
                textFormat: Text.PlainText
                color: Qt.rgba(0x5e / 255, 0xc8 / 255, 1, 0.55)
                font.pixelSize: 8  // whole pixels only
                font.weight: Font.DemiBold
                font.letterSpacing: 2.2
            }
        }
    }
}
