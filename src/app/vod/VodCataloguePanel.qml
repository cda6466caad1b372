import QtQuick
import QtQuick.Controls
import Tarvio.Ui
import Tarvio.Vod

// The titles of the selected category: the prompt to choose one, a loading bar while a list or
// a page loads, the error, the empty texts, else the poster grid or the list. The grid's and
// the list's keys go to the screen.
Item {
    id: panel
    property VodCatalogueScreenViewModel screen
    property string emptyText
    // A poster cell of `cellWidth` by `cellHeight` with `index`, `title` and `poster`.
    property Component posterDelegate
    readonly property int columns: screen ? screen.columnsFor(width) : 4
    readonly property real cellWidth: screen ? screen.gridState.cellWidth : 0
    readonly property real cellHeight: screen ? screen.gridState.cellHeight : 0
    readonly property bool showsTitles: screen !== null && screen.contentPanelView === VodCatalogueScreenViewModel.Titles
    readonly property bool listLayout: screen !== null && screen.layout === VodCatalogueScreenViewModel.TitleList

    ProgressBar {
        objectName: "vodLoadingBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        z: 2
        indeterminate: true
        visible: panel.screen !== null && panel.screen.hasSelection && panel.screen.listLoading
    }

    Text {
        objectName: "vodPanelMessage"
        visible: !panel.showsTitles
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.pixelSize: 16
        color: AppTheme.palette.textSecondary
        text: {
            if (!panel.screen) return ""
            const view = panel.screen.contentPanelView
            if (view === VodCatalogueScreenViewModel.NoCategory) return AppStrings.vodSelectCategory
            if (panel.screen.listLoading) return ""
            if (panel.screen.listError.length > 0) return panel.screen.listError
            if (view === VodCatalogueScreenViewModel.NoResults) return AppStrings.noResults
            if (view === VodCatalogueScreenViewModel.NoTitles) return panel.emptyText
            return ""
        }
    }
    Text {
        // A failed page keeps the titles; its error shows along the bottom.
        objectName: "vodPageError"
        visible: panel.showsTitles && panel.screen.listError.length > 0
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 8 }
        z: 2
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: FixedColors.errorText
        text: panel.screen ? panel.screen.listError : ""
    }

    Loader {
        id: gridLoader
        anchors.fill: parent
        active: panel.showsTitles && !panel.listLayout
        sourceComponent: TvVodFocusGrid {
            gridState: panel.screen.gridState
            model: panel.screen.tiles
            columns: panel.columns
            childAspectRatio: panel.screen.aspectRatioFor(panel.columns, panel.width, panel.height)
            delegate: panel.posterDelegate
            keyPressed: function(event) {
                event.accepted = panel.screen.gridKeyPressed(event.key, event.modifiers, event.isAutoRepeat, panel.columns)
            }
            keyReleased: function(event) {
                event.accepted = panel.screen.gridKeyReleased(event.key, event.modifiers, event.isAutoRepeat, panel.columns)
            }
        }
    }
    Loader {
        id: listLoader
        anchors.fill: parent
        active: panel.showsTitles && panel.listLayout
        sourceComponent: TvVodFocusList {
            listState: panel.screen.listState
            model: panel.screen.tiles
            delegate: VodBrowseListTile {
                required property int index
                required title
                required property string poster
                required subtitle
                required rating
                required progress
                required property bool favorite
                width: ListView.view ? ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin : 0
                height: panel.screen.listState.rowHeight
                imageUrl: poster
                isFavorite: favorite
                tapped: function() { panel.screen.openIndex(index) }
            }
            keyPressed: function(event) {
                event.accepted = panel.screen.listKeyPressed(event.key, event.modifiers, event.isAutoRepeat)
            }
            keyReleased: function(event) {
                event.accepted = panel.screen.listKeyReleased(event.key, event.modifiers, event.isAutoRepeat)
            }
        }
    }
    // Every offset change: the remembered offset and paging.
    Connections {
        target: panel.screen ? (panel.listLayout ? panel.screen.listState : panel.screen.gridState) : null
        function onOffsetChanged() {
            const s = panel.listLayout ? panel.screen.listState : panel.screen.gridState
            panel.screen.gridScrolled(s.offset, Math.max(0, s.contentExtent - s.viewportHeight))
        }
    }
}
