import QtQuick
import Tarvio.Frame
import Tarvio.Shell
import Tarvio.Ui

// The 36 px title bar: the title and the empty middle move the window, the chips navigate, and
// the window buttons minimise, maximise or restore, and close.
Rectangle {
    id: bar
    property TarvioApp app
    property DesktopWindowTitleBarViewModel model: DesktopWindowTitleBarViewModel { app: bar.app }
    height: 36
    color: FixedColors.titleBar

    Item {
        id: titleArea
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: Math.min(160, titleText.implicitWidth + 24)
        Text {
            id: titleText
            anchors { left: parent.left; leftMargin: 12; right: parent.right; verticalCenter: parent.verticalCenter }
            text: bar.model.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: FixedColors.titleBarText
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        MouseArea {
            anchors.fill: parent
            onPressed: bar.model.startMove()
        }
    }

    Item {
        id: middle
        anchors { left: titleArea.right; right: buttons.left; top: parent.top; bottom: parent.bottom }
        MouseArea {
            objectName: "titleDragArea"
            anchors.fill: parent
            onPressed: bar.model.startMove()
        }
        Flickable {
            anchors.centerIn: parent
            width: Math.min(parent.width, chipRow.implicitWidth)
            height: parent.height
            contentWidth: chipRow.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            Row {
                id: chipRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Repeater {
                    model: bar.model.chips
                    Rectangle {
                        id: chip
                        required property string label
                        required property string path
                        required property color accent
                        required property bool active
                        objectName: "titleChip_" + path
                        width: chipLabel.implicitWidth + 22
                        height: 24
                        radius: 12
                        border.width: active ? 1.4 : 1
                        border.color: AppTheme.withAlpha(accent, active ? 0.95 : 0.55)
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: AppTheme.withAlpha(chip.accent, chip.active ? 0.55 : 0.22) }
                            GradientStop { position: 1; color: AppTheme.withAlpha(chip.accent, chip.active ? 0.30 : 0.08) }
                        }
                        Text {
                            id: chipLabel
                            anchors.centerIn: parent
                            text: chip.label
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 12
                            font.bold: true
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: bar.model.go(chip.path)
                        }
                    }
                }
            }
        }
    }

    Row {
        id: buttons
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        Repeater {
            model: [
                { name: "minimize", glyph: "\u2013" },
                { name: "maximize", glyph: bar.model.maximized ? "\u2750" : "\u25a1" },
                { name: "close", glyph: "\u2715" }
            ]
            Rectangle {
                id: button
                required property var modelData
                objectName: "titleButton_" + modelData.name
                width: 46
                height: bar.height
                color: hover.containsMouse ? (modelData.name === "close" ? FixedColors.closeHover : FixedColors.light(0.1)) : "transparent"
                Text {
                    anchors.centerIn: parent
                    text: button.modelData.glyph
                    color: FixedColors.titleBarText
                    font.pixelSize: 13
                }
                MouseArea {
                    id: hover
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        if (button.modelData.name === "minimize") bar.model.toggleMinimized()
                        else if (button.modelData.name === "maximize") bar.model.toggleMaximized()
                        else bar.model.close()
                    }
                }
            }
        }
    }
}
