import QtQuick
import Tarvio.Home

// The `home` scene of `shot`: the continue card on the cinematic near-black, its entry button
// focused. `model` is the card's view model, filled from the test panel.
Rectangle {
    id: scene
    property HomeHeroContinueCardViewModel model
    color: "#050508"
    HomeHeroContinueCard {
        id: card
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 16 }
        model: scene.model
        Component.onCompleted: card.focusEntry()
    }
}
