import QtQuick
import Tarvio.Frame

// The program's own title bar above every page; the page fills the rest. The bar is the shell's,
// loaded by address (its module stands above the frame).
Item {
    id: chrome
    property TarvioApp app
    property string title
    default property alias content: page.data
    readonly property int barHeight: 36

    Loader {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: chrome.barHeight
        source: "qrc:/Tarvio/Shell/DesktopWindowTitleBar.qml"
        onLoaded: bar.item.app = Qt.binding(() => chrome.app)
    }
    Item {
        id: page
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
    }
}
