import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Radio

// The radio screen's player bar on the screen's background, the play button focused.
TvTraversalRoot {
    id: root
    property ServiceScope services
    focus: true
    Rectangle {
        anchors.fill: parent
        color: TvTheme.palette.backgroundDark
    }
    RadioPlayerBar {
        objectName: "radioBar"
        services: root.services
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 24 }
    }
}
