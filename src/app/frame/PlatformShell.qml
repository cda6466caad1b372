import QtQuick
import Tarvio.Frame

// The shell route's frame around its own navigator's page: the shell's main shell (rail, bottom
// tabs), loaded by address since its module stands above the frame; the page goes into its
// content area.
FocusScope {
    id: shell
    default property alias page: content.data
    // The frame's root object: the shell's exit entry asks its exit question.
    property var app: null
    // The program's services, for the main shell's view models.
    property ServiceScope services
    onServicesChanged: main.open()

    Loader {
        id: main
        anchors.fill: parent
        focus: true
        // Made once the services are there: its view models read them from their first binding.
        function open() {
            if (shell.services && !main.item) setSource("qrc:/Tarvio/Shell/MainShell.qml", { services: shell.services })
        }
        Component.onCompleted: main.open()
        onLoaded: main.item.page = content
    }
    Connections {
        target: main.item
        function onExitRequested() {
            if (shell.app) shell.app.requestAppExit(main.item)
        }
    }
    Item {
        id: content
        anchors.fill: parent
    }
}
