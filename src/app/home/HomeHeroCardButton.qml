import QtQuick
import Tarvio.Ui

// One button of the continue card: amber filled or outlined, OK, Enter or a click presses it;
// the card's key table moves the focus.
Rectangle {
    id: button
    property string name
    property string label
    property bool filled: false
    signal pressed()

    width: text.implicitWidth + 28
    height: 34
    radius: 8
    activeFocusOnTab: true
    color: filled ? FixedColors.amber : (activeFocus ? FixedColors.amberAt(0.18) : "transparent")
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? "white" : FixedColors.amberAt(0.55)

    Text {
        id: text
        anchors.centerIn: parent
        text: button.label
        textFormat: Text.PlainText
        color: button.filled ? CosmicShellTheme.background : FixedColors.amberLabel
        font.pixelSize: 13
        font.bold: true
        elide: Text.ElideRight
    }
    Keys.onPressed: function(event) {
        if (event.isAutoRepeat === false && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                || event.key === Qt.Key_Select || event.key === Qt.Key_Space)) {
            button.pressed()
            event.accepted = true
            return
        }
        let card = button.parent
        while (card && card.handleKey === undefined) card = card.parent
        if (card) card.handleKey(button.name, event)
    }
    MouseArea { anchors.fill: parent; onClicked: button.pressed() }
}
