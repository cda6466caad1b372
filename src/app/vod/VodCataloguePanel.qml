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
    // The items' key: "movie" or "series" (tiles "movie_<id>", rows "movie_list_<id>").
    property string keyPrefix
    // A poster cell of `cellWidth` by `cellHeight` with the tile record's roles.
    property Component posterDelegate
    readonly property int columns: screen ? screen.columnsFor(body.width) : 4
    readonly property real cellWidth: screen ? screen.gridState.cellWidth : 0
    readonly property real cellHeight: screen ? screen.gridState.cellHeight : 0
    readonly property bool showsTitles: screen !== null && screen.contentPanelView === VodCatalogueScreenViewModel.Titles
    readonly property bool listLayout: screen !== null && screen.layout === VodCatalogueScreenViewModel.TitleList

    // The strip: 4 high while the list loads, 2 while a page loads.
    Item {
        id: strip
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: panel.screen !== null && panel.screen.hasSelection ? 4 : 0
        ProgressBar {
            objectName: "vodLoadingBar"
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: panel.screen ? panel.screen.loadingBarHeight : 0
            indeterminate: true
            visible: height > 0
        }
    }
    // A failed load keeps what it had: the error stands above the titles.
    Text {
        id: errorText
        objectName: "vodListError"
        visible: panel.screen !== null && panel.screen.hasSelection && panel.screen.listError.length > 0
        anchors { left: parent.left; right: parent.right; top: strip.bottom }
        height: visible ? implicitHeight : 0
        padding: 16
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.pixelSize: 14
        color: FixedColors.errorText
        text: panel.screen ? panel.screen.listError : ""
    }
    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: errorText.bottom; bottom: parent.bottom }
    }

    Text {
        objectName: "vodPanelMessage"
        visible: !panel.showsTitles
        anchors.centerIn: panel.screen !== null && panel.screen.hasSelection ? body : panel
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
            if (view === VodCatalogueScreenViewModel.NoResults) return AppStrings.noResults
            if (view === VodCatalogueScreenViewModel.NoTitles) return panel.emptyText
            return ""
        }
    }

    Loader {
        id: gridLoader
        anchors.fill: body
        active: panel.showsTitles && !panel.listLayout
        sourceComponent: TvVodFocusGrid {
            gridState: panel.screen.gridState
            model: panel.screen.tiles
            columns: panel.columns
            tvLayout: false
            childAspectRatio: panel.screen.aspectRatioFor(panel.columns, body.width, body.height)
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
        anchors.fill: body
        active: panel.showsTitles && panel.listLayout
        sourceComponent: TvVodFocusList {
            listState: panel.screen.listState
            tvLayout: false
            model: panel.screen.tiles
            delegate: VodBrowseListTile {
                required property int index
                required property double itemId
                required title
                required property string poster
                required subtitle
                required rating
                required progress
                required property bool favorite
                objectName: panel.keyPrefix + "_list_" + itemId
                tvLayout: false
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
