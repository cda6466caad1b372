import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Radio

// The top of the radio screen: the mode chips ("Genuri" chosen) over the player bar, the play
// button focused.
TvTraversalRoot {
    id: root
    property ServiceScope services
    focus: true
    Rectangle {
        anchors.fill: parent
        color: TvTheme.palette.backgroundDark
    }
    RadioModeChipsBar {
        objectName: "radioChips"
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 18 }
        model: RadioModeChipsBarViewModel { selectedMode: 2 }
    }
    RadioPlayerBar {
        objectName: "radioBar"
        services: root.services
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 24 }
    }
}
