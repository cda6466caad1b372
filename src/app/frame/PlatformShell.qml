import QtQuick

// The shell route's frame around its own navigator's page: the shell's main shell (rail, bottom
// tabs), loaded by address since its module stands above the frame; the page goes into its
// content area.
FocusScope {
    id: shell
    default property alias page: content.data
    // The frame's root object: the shell's exit entry asks its exit question.
    property var app: null

    Loader {
        id: main
        anchors.fill: parent
        focus: true
        source: "qrc:/Tarvio/Shell/MainShell.qml"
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
