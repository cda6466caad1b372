import QtQuick
import Tarvio.Ui
import Tarvio.Live

// The category rail: rows of one height, each with its own focus node (row 0 the screen's), the
// keys of its state, jump-only scrolling, Left to the shell's side rail.
Item {
    id: rail
    property TvCategoryListViewModel railState
    // Rows with `title`, `iconUrl` and `selected`.
    property var model
    property real rowExtent: 60
    readonly property alias list: view
    signal scrolled(real offset)

    Text {
        visible: view.count === 0
        anchors.centerIn: parent
        text: "Niciună categorie"
        textFormat: Text.PlainText
        color: AppTheme.palette.textSecondary
        font.pixelSize: 14
    }

    ListView {
        id: view
        objectName: "categoryRail"
        anchors.fill: parent
        clip: true
        model: rail.model
        keyNavigationEnabled: false
        highlightFollowsCurrentItem: false
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: rail.rowExtent * 4
        onContentYChanged: rail.scrolled(contentY)

        delegate: FocusScope {
            id: rowItem
            required property int index
            required property var model
            width: ListView.view.width
            height: rail.rowExtent
            activeFocusOnTab: false
            property TvFocusNode node: rail.railState ? rail.railState.nodeFor(index) : null
            onNodeChanged: if (node) node.item = rowItem
            Component.onCompleted: if (node) node.item = rowItem
            Component.onDestruction: if (node && node.item === rowItem) node.item = null

            TvCategoryRow {
                anchors.fill: parent
                title: rowItem.model.title
                iconUrl: rowItem.model.iconUrl
                selected: rowItem.model.selected
                focused: rowItem.activeFocus
            }
            MouseArea {
                anchors.fill: parent
                onClicked: rail.railState.select(rowItem.index)
            }
            Keys.onReleased: (event) => {
                event.accepted = rail.railState.keyReleased(rowItem.index, event.key, event.modifiers, event.isAutoRepeat)
            }
            Keys.onPressed: (event) => {
                if (rail.railState.keyPressed(rowItem.index, event.key, event.modifiers, event.isAutoRepeat)) {
                    event.accepted = true
                    return
                }
                const ok = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                        || event.key === Qt.Key_Select || event.key === Qt.Key_Space
                if (ok && !event.isAutoRepeat) {
                    rail.railState.select(rowItem.index)
                    event.accepted = true
                }
            }
        }
    }

    Connections {
        target: rail.railState
        function onScrollRequested(index) { rail.afterFrame(() => rail.scrollTo(index)) }
        function onMainNavigationRequested() { rail.TvShellScope.requestMainNavigation() }
    }
    // The jump waits for the layout of the next frame, and is skipped once the rail is gone.
    function afterFrame(step) {
        const window = rail.Window.window
        if (!window) return
        const once = () => { window.frameSwapped.disconnect(once); if (rail.visible) step() }
        window.frameSwapped.connect(once)
        window.update()
    }
    function scrollTo(index) {
        const target = rail.railState.scrollTarget(index, view.contentY, view.height,
                                                   Math.max(0, view.contentHeight - view.height))
        if (target >= 0) view.contentY = target
    }
    function jumpTo(offset) {
        view.contentY = Math.max(0, Math.min(offset, Math.max(0, view.contentHeight - view.height)))
    }
}
