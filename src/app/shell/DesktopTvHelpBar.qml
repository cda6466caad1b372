import QtQuick
import Tarvio.Shell

// The key hints at the top centre of every shell page: the menu button (it toggles the rail),
// the nine chips and the version chip, on one line. The chips ignore the pointer.
Rectangle {
    id: bar
    property DesktopTvHelpBarViewModel model: DesktopTvHelpBarViewModel {}
    signal menuClicked()
    width: Math.min(implicitWidth, parent ? parent.width - 32 : implicitWidth)
    implicitWidth: content.implicitWidth + 24
    height: content.height + 12
    radius: 12
    color: Qt.rgba(0.05, 0.05, 0.08, 0.78)
    border.width: 1
    border.color: Qt.rgba(0.96, 0.7, 0.25, 0.35)

    clip: true

    Row {
        id: content
        anchors { left: parent.left; verticalCenter: parent.verticalCenter; leftMargin: 12 }
        spacing: 14
        Rectangle {
            objectName: "helpMenuButton"
            width: menuRow.implicitWidth + 12
            height: 22
            radius: 6
            color: menuMouse.containsMouse ? Qt.rgba(0.96, 0.7, 0.25, 0.2) : "transparent"
            Row {
                id: menuRow
                anchors.centerIn: parent
                spacing: 6
                Text { text: "\u2630"; color: "#f5b342"; font.pixelSize: 13 }
                Text { text: bar.model.menuLabel; textFormat: Text.PlainText; color: "#f5b342"; font.pixelSize: 12; font.bold: true }
            }
            MouseArea { id: menuMouse; anchors.fill: parent; hoverEnabled: true; onClicked: bar.menuClicked() }
        }
        Rectangle { width: 1; height: 22; color: Qt.rgba(1, 1, 1, 0.15) }
        Repeater {
            model: bar.model.chips
            Row {
                required property var modelData
                spacing: 6
                height: 22
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: keyText.implicitWidth + 10
                    height: 18
                    radius: 4
                    color: Qt.rgba(0.96, 0.7, 0.25, 0.14)
                    border.width: 1
                    border.color: Qt.rgba(0.96, 0.7, 0.25, 0.4)
                    Text { id: keyText; anchors.centerIn: parent; text: modelData.key; textFormat: Text.PlainText; color: "#f5d08a"; font.pixelSize: 11 }
                }
                Text { anchors.verticalCenter: parent.verticalCenter; text: modelData.meaning; textFormat: Text.PlainText; color: Qt.rgba(1, 1, 1, 0.55); font.pixelSize: 11 }
            }
        }
        Rectangle {
            objectName: "helpVersion"
            width: versionText.implicitWidth + 12
            height: 18
            y: 2
            radius: 9
            color: Qt.rgba(0.2, 0.75, 0.4, 0.2)
            Text { id: versionText; anchors.centerIn: parent; text: bar.model.version; textFormat: Text.PlainText; color: "#7ee2a0"; font.pixelSize: 11 }
        }
    }
}
