import QtQuick

// The shell route's frame around its own navigator's page: the shell's main shell (rail, bottom
// tabs), loaded by address since its module stands above the frame; the page goes into its
// content area.
FocusScope {
    id: shell
    default property alias page: content.data

    Loader {
        id: main
        anchors.fill: parent
        focus: true
        source: "qrc:/Tarvio/Shell/MainShell.qml"
        onLoaded: content.parent = main.item.contentArea
    }
    Item {
        id: content
        anchors.fill: parent
    }
}
