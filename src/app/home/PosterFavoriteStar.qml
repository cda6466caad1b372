import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Home

// A poster tile's favourite star: amber and filled for a favourite, else an outline in white at
// 70 %; a press toggles it. Never takes the focus (the tile does), so traversal passes it by.
Item {
    id: star
    objectName: "posterStar"
    property ServiceScope services
    property double itemId
    property bool series: false
    readonly property bool favorite: vm.favorite
    // A press, as a click or a tap gives it.
    function press() { vm.toggle() }
    width: 28
    height: 28
    activeFocusOnTab: false

    PosterFavoriteStarViewModel {
        id: vm
        services: star.services
        itemId: star.itemId
        series: star.series
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: FixedColors.shade(0.35)
    }
    Text {
        anchors.centerIn: parent
        text: vm.favorite ? "★" : "☆"
        textFormat: Text.PlainText
        font.pixelSize: 18
        color: vm.favorite ? FixedColors.amber : FixedColors.light(0.7)
    }
    MouseArea {
        anchors.fill: parent
        onClicked: star.press()
    }
}
