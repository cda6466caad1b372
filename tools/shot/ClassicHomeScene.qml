import QtQuick
import Tarvio.Shell
import Tarvio.Home

// The `classic-home` scene of `shot`: the rail's brand header and the classic home's destination
// cards on the cinema backdrop, Live TV focused, in TV mode with the Romanian texts.
Item {
    id: scene
    // Made by the tool, over no container: the cards' defaults.
    property HomePremiumNavViewModel navModel
    CinemaViewportBackdrop {
        anchors.fill: parent
        Item {
            anchors.fill: parent
            PremiumShellPanel {
                id: rail
                objectName: "sceneRail"
                width: 184
                height: parent.height
                TvSidebarBrandHeader { width: parent.width; extended: true }
            }
            HomePremiumNav {
                id: nav
                objectName: "classicHomeNav"
                anchors { left: rail.right; right: parent.right; top: parent.top; topMargin: 24 }
                model: scene.navModel
                Component.onCompleted: nav.focusPrimary()
            }
        }
    }
}
