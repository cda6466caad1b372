import QtQuick
import Tarvio.Ui

// Around a player's picture: while active, a pull down from the top band of the area runs
// `revealed` once per press; presses below the band reach the picture. Inactive, it is only its
// content.
Item {
    id: root
    property bool active: false
    signal revealed()

    MobileLandscapePullRevealState {
        id: pull
        onReveal: root.revealed()
    }

    MouseArea {
        objectName: "pullRevealArea"
        anchors.fill: parent
        enabled: root.active
        visible: root.active
        onPressed: (mouse) => { pull.pressed(mouse.y); mouse.accepted = mouse.y <= 72 }
        onPositionChanged: (mouse) => pull.moved(mouse.y)
        onReleased: pull.released()
        onCanceled: pull.released()
    }
}
