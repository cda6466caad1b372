import QtQuick

// The shell route's frame around its own navigator's page. A placeholder until the main shell
// (rail, title bar, help bar) takes its place.
Item {
    id: shell
    default property alias page: content.data

    Item {
        id: content
        anchors.fill: parent
    }
}
