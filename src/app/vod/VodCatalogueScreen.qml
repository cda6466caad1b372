import QtQuick
import QtQuick.Controls
import Tarvio.Ui
import Tarvio.Live
import Tarvio.Vod

// The frame of the movie and series catalogues: the title with the refresh, then (wide) the
// search and the category rail beside the layout switch and the titles, or (narrow, below 720)
// the categories alone and, once one is chosen, its search, switch and titles.
FocusScope {
    id: root
    property VodCatalogueScreenViewModel screen
    property string title
    property string searchHint
    // The kind's panel (MoviePanel or SeriesPanel), given `screen`.
    property Component panel
    readonly property bool wide: screen ? screen.isWideWidth(width) : true
    readonly property bool showsToggle: screen !== null && screen.hasSelection && screen.tiles.count > 0

    TvShellBackRegistration {
        back: function() { return root.screen ? root.screen.shellBack() : false }
        leftEdge: function() { return root.screen ? root.screen.shellLeftEdge() : false }
    }

    // Built once there is a view model to show.
    Loader {
        anchors.fill: parent
        focus: true
        active: root.screen !== null
        sourceComponent: frame
    }

    Component {
    id: frame
    TvSearchKeyHandler {
        id: keys
        focus: true
        onSearch: keys.openSearch()

        Binding { target: root.screen; property: "window"; value: root.Window.window }
        Binding { target: root.screen; property: "wide"; value: root.wide }
        Binding {
            target: root.screen
            property: "searchOpen"
            value: keys.searchBar ? keys.searchBar.isOpen : false
        }
        readonly property bool wide: root.wide
        onWideChanged: root.screen.gridScope.item = wide ? wideContent : narrowContent
        readonly property TvDeferredSearchBar searchBar: wideSearchLoader.item ? wideSearchLoader.item as TvDeferredSearchBar : narrowSearchLoader.item as TvDeferredSearchBar
        function openSearch() { if (searchBar) searchBar.openSearch() }

        Item {
            id: appBar
            width: parent.width
            height: 52
            Text {
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                text: root.title
                textFormat: Text.PlainText
                font.pixelSize: 20
                font.bold: true
                color: AppTheme.palette.textPrimary
            }
            ToolButton {
                objectName: "appBarRefresh"
                anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                focusPolicy: Qt.NoFocus
                contentItem: TvLineIcon { kind: "refresh"; size: 20; color: AppTheme.palette.textPrimary }
                onClicked: root.screen.refreshLists()
            }
        }

        Item {
            id: body
            anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom }

            Row {
                visible: root.wide
                anchors.fill: parent
                Column {
                    id: categoryColumn
                    width: root.screen.categoryColumnWidth
                    height: parent.height
                    Loader {
                        id: wideSearchLoader
                        width: parent.width
                        // The compact bar, 36, and its insets.
                        height: 46
                        sourceComponent: root.wide ? wideSearch : null
                    }
                    TvCategoryBackFocus {
                        width: parent.width
                        height: parent.height - wideSearchLoader.height
                        CategoryPanel { anchors.fill: parent; upAction: true; active: root.wide }
                    }
                }
                Rectangle { width: 1; height: parent.height; color: AppTheme.palette.divider }
                FocusScope {
                    id: wideContent
                    objectName: "vodContent"
                    width: body.width - categoryColumn.width - 1
                    height: parent.height
                    Component.onCompleted: if (root.wide) root.screen.gridScope.item = wideContent
                    Loader {
                        id: wideToggle
                        width: parent.width
                        height: active ? 52 : 0
                        active: root.wide && root.showsToggle
                        sourceComponent: toggle
                    }
                    Loader {
                        anchors { left: parent.left; right: parent.right; top: wideToggle.bottom; bottom: parent.bottom }
                        focus: true
                        active: root.wide
                        sourceComponent: root.panel
                        onLoaded: item.screen = root.screen
                    }
                }
            }

            Item {
                visible: !root.wide
                anchors.fill: parent
                CategoryPanel {
                    anchors.fill: parent
                    visible: !root.screen.hasSelection
                    active: !root.wide && !root.screen.hasSelection
                }
                FocusScope {
                    id: narrowContent
                    visible: root.screen.hasSelection
                    anchors.fill: parent
                    Component.onCompleted: if (!root.wide) root.screen.gridScope.item = narrowContent
                    Loader {
                        id: narrowSearchLoader
                        width: parent.width
                        height: 56
                        sourceComponent: !root.wide && root.screen.hasSelection ? narrowSearch : null
                    }
                    Loader {
                        id: narrowToggle
                        anchors.top: narrowSearchLoader.bottom
                        width: parent.width
                        height: active ? 52 : 0
                        active: !root.wide && root.showsToggle
                        sourceComponent: toggle
                    }
                    Loader {
                        anchors { left: parent.left; right: parent.right; top: narrowToggle.bottom; bottom: parent.bottom }
                        focus: true
                        active: !root.wide && root.screen.hasSelection
                        sourceComponent: root.panel
                        onLoaded: item.screen = root.screen
                    }
                }
            }
        }
    }

    }

    Component {
        id: toggle
        TvVodBrowseLayoutToggle {
            layout: root.screen.layout
            gridFocusNode: root.screen.toggleFocusNode
            layoutChanged: function(value) { root.screen.setBrowseLayout(value) }
            moveDown: function() { root.screen.focusGridColumn(true) }
        }
    }
    Component {
        id: wideSearch
        TvDeferredSearchBar {
            controller: root.screen.searchController
            hintText: root.searchHint
            compact: true
            launchFocusNode: root.screen.searchFocusNode
            reloadFocusNode: root.screen.reloadFocusNode
            insets: ({ left: 6, top: 6, right: 6, bottom: 4 })
            // Settles once both lists have reloaded, so the button's spinner lasts as long.
            reload: function() {
                const screen = root.screen
                return new Promise(function(resolve) {
                    const settled = function() {
                        if (screen.busy) return
                        screen.busyChanged.disconnect(settled)
                        resolve()
                    }
                    screen.busyChanged.connect(settled)
                    screen.reloadLists()
                    settled()
                })
            }
            onMoveDown: root.screen.firstRowNode.requestFocus()
            onMoveLeft: TvShellScope.requestMainNavigation()
        }
    }
    Component {
        id: narrowSearch
        TvDeferredSearchBar {
            controller: root.screen.searchController
            hintText: root.searchHint
            launchFocusNode: root.screen.searchFocusNode
            onMoveDown: if (root.showsToggle) root.screen.toggleFocusNode.requestFocus()
            onMoveLeft: root.screen.focusSelectedCategory()
        }
    }

    // The category column: a spinner while the caches warm up or the list loads, the error, the
    // empty text, or the rail.
    component CategoryPanel: Item {
        id: categoryPanel
        property bool upAction: false
        property bool active: true
        Loader {
            anchors.fill: parent
            active: categoryPanel.active && root.screen.categoryPanelView === VodCatalogueScreenViewModel.Rail
            sourceComponent: TvCategoryList {
                railState: root.screen.rail
                model: root.screen.categories
                rowExtent: 52
                Component.onCompleted: root.screen.rail.hasMoveUpFromFirst = categoryPanel.upAction
            }
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: visible
            visible: root.screen.categoryPanelView === VodCatalogueScreenViewModel.Loading
        }
        Text {
            objectName: "vodCategoryMessage"
            visible: root.screen.categoryPanelView === VodCatalogueScreenViewModel.Error
                     || root.screen.categoryPanelView === VodCatalogueScreenViewModel.Empty
            anchors.centerIn: parent
            width: parent.width - 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.screen.categoryPanelView === VodCatalogueScreenViewModel.Error ? root.screen.categoryError : AppStrings.vodNoCategories
            textFormat: Text.PlainText
            color: AppTheme.palette.textSecondary
            font.pixelSize: 14
        }
    }
}
