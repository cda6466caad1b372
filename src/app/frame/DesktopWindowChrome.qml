import QtQuick

// The program's own title bar above every page. A placeholder until the shell draws it: a bar
// of the right height with the title; the page fills the rest.
Item {
    id: chrome
    property string title
    default property alias content: page.data
    readonly property int barHeight: 36

    Rectangle {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: chrome.barHeight
        color: "#0b0b10"
        Text {
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            text: chrome.title
            textFormat: Text.PlainText
            color: "#c8c8d2"
            font.pixelSize: 13
        }
    }
    Item {
        id: page
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
    }
}
