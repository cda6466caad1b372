import QtQuick
import Tarvio.Frame
import Tarvio.Shell
import Tarvio.Ui

// Over the page on narrow windows: the round settings button (and the Settings key) opening the
// sheet of settings shortcuts. On wide windows, "/" and the players it shows nothing.
FocusScope {
    id: layer
    // The program's services, for the view models made here.
    property ServiceScope services
    property SettingsQuickAccessViewModel model: SettingsQuickAccessViewModel { services: layer.services }
    property string path
    readonly property bool sheetOpen: sheet.visible
    signal closed()

    Binding { target: layer.model; property: "width"; value: layer.width }
    Binding { target: layer.model; property: "path"; value: layer.path }

    function showMenu() {
        sheet.visible = true
        list.currentIndex = 0
        list.forceActiveFocus()
    }
    function closeMenu() {
        sheet.visible = false
        layer.closed()
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Settings && layer.model.buttonShown) {
            layer.showMenu()
            event.accepted = true
        }
    }

    Rectangle {
        id: button
        objectName: layer.model.buttonKey
        visible: layer.model.buttonShown
        width: 56
        height: 56
        radius: 28
        color: FixedColors.cosmicBlue
        anchors { right: parent.right; rightMargin: 16; bottom: parent.bottom; bottomMargin: 72 }
        Accessible.role: Accessible.Button
        Accessible.name: "Settings quick access"
        Text { anchors.centerIn: parent; text: "\u2699"; color: "white"; font.pixelSize: 28 }
        MouseArea { anchors.fill: parent; onClicked: layer.showMenu() }
    }

    // The sheet: dims the page and rises from the bottom.
    Rectangle {
        id: sheet
        objectName: "quickSettingsSheet"
        visible: false
        anchors.fill: parent
        color: FixedColors.shade(0.5)
        MouseArea { anchors.fill: parent; onClicked: layer.closeMenu() }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: Math.min(parent.height * 0.85, column.implicitHeight + 24)
            radius: 16
            color: FixedColors.quickSheet
            MouseArea { anchors.fill: parent }
            Column {
                id: column
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
                spacing: 6
                Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 36; height: 4; radius: 2; color: FixedColors.light(0.3) }
                Text { text: layer.model.title; textFormat: Text.PlainText; color: "white"; font.pixelSize: 17; font.bold: true }
                Text { text: layer.model.subtitle; textFormat: Text.PlainText; color: FixedColors.light(0.6); font.pixelSize: 12 }
                Text { text: layer.model.routeHeading; textFormat: Text.PlainText; color: "white"; font.pixelSize: 15; topPadding: 6 }
                // The route controls' compact form; their module stands below the shell.
                Loader {
                    id: routes
                    objectName: "quickSettingsRoutes"
                    width: parent.width
                    active: layer.services !== null
                    function open() {
                        if (active && !item)
                            setSource("qrc:/Tarvio/Settings/RouteSelectorControls.qml", { services: layer.services, compact: true })
                    }
                    onActiveChanged: open()
                    Component.onCompleted: open()
                }
                Rectangle { width: parent.width; height: 1; color: FixedColors.light(0.12) }
                ListView {
                    id: list
                    objectName: "quickSettingsList"
                    width: parent.width
                    height: Math.min(contentHeight, layer.height * 0.85 - 140)
                    clip: true
                    model: layer.model.entries
                    keyNavigationWraps: false
                    Keys.onPressed: (event) => {
                        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                            const location = layer.model.entries.at(currentIndex).location
                            layer.closeMenu()
                            layer.model.go(location)
                            event.accepted = true
                        } else if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back || event.key === Qt.Key_Backspace) {
                            layer.closeMenu()
                            event.accepted = true
                        } else if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) {
                            event.accepted = true
                        }
                    }
                    delegate: Rectangle {
                        required property string label
                        required property string location
                        required property int index
                        width: list.width
                        height: 44
                        radius: 8
                        color: list.currentIndex === index && list.activeFocus ? AppTheme.withAlpha(FixedColors.focusGold, 0.18) : "transparent"
                        Text { x: 12; anchors.verticalCenter: parent.verticalCenter; text: "\u25cf"; color: FixedColors.headingGold; font.pixelSize: 12 }
                        Text {
                            x: 36
                            anchors.verticalCenter: parent.verticalCenter
                            text: parent.label
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 14
                        }
                        Text { anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter } text: "\u203a"; color: FixedColors.light(0.5); font.pixelSize: 18 }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: {
                                const location = parent.location
                                layer.closeMenu()
                                layer.model.go(location)
                            }
                        }
                    }
                }
            }
        }
    }
}
