import QtQuick
import QtQuick.Controls
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Live
import Tarvio.Playback.Previews

// "/live": the category rail, the channels of the chosen category and the preview of the
// focused one (wide), or the categories and then the channels as cards (narrow, below 720).
FocusScope {
    id: root
    // The program's services, for the view models made here.
    property ServiceScope services
    objectName: "liveTvScreen"
    property alias screenState: screen
    // The preview's picture for the pane and the inline cards.
    property Component previewSurface: Component {
        LivePreviewVideoSurface {
            objectName: "livePreviewSurface"
            preview: screen.previewSource
            channelId: screen.previewChannelId
            placeholder: Text {
                visible: !AppPaletteScope.isCosmicScaffold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                padding: 16
                wrapMode: Text.Wrap
                text: screen.hasPreviewStream ? screen.previewName : "Selectați un canal"
                textFormat: Text.PlainText
                color: AppTheme.palette.textSecondary
                font.pixelSize: 15
            }
        }
    }
    readonly property bool wide: screen.isWideWidth(width)

    LiveTvScreenViewModel {
        id: screen
        services: root.services
        window: root.Window.window
        wide: root.wide
        searchOpen: root.wideSearchItem ? root.wideSearchItem.isOpen : false
    }
    Component.onCompleted: screen.start()
    Component.onDestruction: screen.dispose()

    TvShellBackRegistration {
        back: function() { return screen.shellBack() }
        leftEdge: function() { return screen.shellLeftEdge() }
    }

    Connections {
        target: screen
        function onRailScrollRestoreRequested(offset) { if (root.railItem) root.railItem.jumpTo(offset) }
    }

    TvSearchKeyHandler {
        id: keys
        anchors.fill: parent
        focus: true
        onSearch: root.openSearch()

        // App bar: the title, the search and the refresh.
        Item {
            id: appBar
            width: parent.width
            height: 52
            Text {
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                text: AppStrings.liveTv
                textFormat: Text.PlainText
                font.pixelSize: 20
                font.bold: true
                color: AppTheme.palette.textPrimary
            }
            Row {
                anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                spacing: 4
                ToolButton {
                    objectName: "appBarSearch"
                    focusPolicy: Qt.NoFocus
                    ToolTip.visible: hovered
                    ToolTip.text: "Search (Ctrl+F)"
                    contentItem: TvLineIcon { kind: "search"; size: 20; color: AppTheme.palette.textPrimary }
                    onClicked: root.openSearch()
                }
                ToolButton {
                    objectName: "appBarRefresh"
                    focusPolicy: Qt.NoFocus
                    contentItem: TvLineIcon { kind: "refresh"; size: 20; color: AppTheme.palette.textPrimary }
                    onClicked: screen.refreshLists()
                }
            }
        }

        Item {
            id: body
            anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom }
            readonly property real shares: Math.max(0, width - 205 - 2)

            // Wide: the 205 column, the channels (6 shares) and the preview (7 shares).
            Row {
                visible: root.wide
                anchors.fill: parent
                Column {
                    id: leftColumn
                    width: 205
                    height: parent.height
                    Loader {
                        id: searchLoader
                        width: parent.width
                        height: 48
                        sourceComponent: root.wide ? wideSearch : null
                    }
                    TvCategoryBackFocus {
                        width: parent.width
                        height: parent.height - searchLoader.height
                        CategoryPanel { id: wideCategories; anchors.fill: parent; upAction: true; active: root.wide }
                    }
                }
                Rectangle { width: 1; height: parent.height; color: AppTheme.palette.divider }
                FocusScope {
                    id: channelsScope
                    objectName: "liveChannels"
                    width: body.shares * 6 / 13
                    height: parent.height
                    Component.onCompleted: if (root.wide) screen.channelsScope.item = channelsScope
                    StreamPanel {
                        id: widePanel
                        objectName: "wideChannelPanel"
                        anchors.fill: parent
                        focus: true
                        visible: root.wide
                        screen: screen
                        compact: true
                    }
                }
                Rectangle { width: 1; height: parent.height; color: AppTheme.palette.divider }
                LiveTvPreviewPane {
                    objectName: "live_tv_preview_column"
                    width: body.shares * 7 / 13
                    height: parent.height
                    screen: screen
                    surface: root.previewSurface
                }
            }

            // Narrow: the categories, then the chosen one's header, search and cards.
            Item {
                visible: !root.wide
                anchors.fill: parent
                CategoryPanel {
                    anchors.fill: parent
                    visible: !screen.hasSelection
                    active: !root.wide && !screen.hasSelection
                }
                Column {
                    visible: screen.hasSelection
                    anchors.fill: parent
                    Item {
                        width: parent.width
                        height: 48
                        Item {
                            id: backArrow
                            objectName: "narrowBack"
                            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
                            width: 40
                            height: 40
                            // An arrow pointing left, drawn.
                            Rectangle { x: 10; y: 19; width: 20; height: 2; radius: 1; color: AppTheme.palette.textPrimary }
                            Rectangle { x: 9; y: 15; width: 10; height: 2; radius: 1; rotation: -45; color: AppTheme.palette.textPrimary }
                            Rectangle { x: 9; y: 23; width: 10; height: 2; radius: 1; rotation: 45; color: AppTheme.palette.textPrimary }
                            MouseArea { anchors.fill: parent; onClicked: screen.narrowBack() }
                        }
                        Text {
                            anchors { left: backArrow.right; leftMargin: 8; verticalCenter: parent.verticalCenter }
                            text: screen.headerTitle
                            textFormat: Text.PlainText
                            font.pixelSize: 17
                            font.bold: true
                            color: AppTheme.palette.textPrimary
                        }
                    }
                    Loader {
                        width: parent.width
                        height: 56
                        sourceComponent: !root.wide && screen.hasSelection ? narrowSearch : null
                    }
                    FocusScope {
                        id: narrowScope
                        width: parent.width
                        height: parent.height - 48 - 56
                        Component.onCompleted: if (!root.wide) screen.channelsScope.item = narrowScope
                        // Not the scope's focus item itself: the list inside it is, so the
                        // focus given to the column reaches the rows.
                        StreamPanel {
                            anchors.fill: parent
                            visible: !root.wide
                            screen: screen
                            compact: false
                            video: root.previewSurface
                        }
                    }
                }
            }
        }
    }

    onWideChanged: screen.channelsScope.item = wide ? channelsScope : narrowScope

    function openSearch() {
        const bar = root.wideSearchItem || root.narrowSearchItem
        if (bar) bar.openSearch()
    }
    property TvDeferredSearchBar wideSearchItem: null
    property TvDeferredSearchBar narrowSearchItem: null

    Component {
        id: wideSearch
        TvDeferredSearchBar {
            controller: screen.searchController
            hintText: "Căutare"
            compact: true
            launchFocusNode: screen.searchFocusNode
            reloadFocusNode: screen.reloadFocusNode
            reload: function() { screen.reloadLiveLists() }
            Component.onCompleted: root.wideSearchItem = this
            Component.onDestruction: if (root.wideSearchItem === this) root.wideSearchItem = null
            onMoveDown: screen.categoryFocusNode.requestFocus()
            onMoveLeft: TvShellScope.requestMainNavigation()
        }
    }
    Component {
        id: narrowSearch
        TvDeferredSearchBar {
            controller: screen.searchController
            hintText: "Căutare canale"
            launchFocusNode: screen.searchFocusNode
            Component.onCompleted: root.narrowSearchItem = this
            Component.onDestruction: if (root.narrowSearchItem === this) root.narrowSearchItem = null
            onMoveDown: if (screen.channels.count > 0) screen.focusChannelsColumn()
            onMoveLeft: screen.focusSelectedCategory()
        }
    }

    // The category panel: a spinner while the caches warm up or the list loads, the error, the
    // empty text, or the rail.
    component CategoryPanel: Item {
        id: categoryPanel
        property bool upAction: false
        property bool active: true
        Loader {
            id: railLoaderInner
            anchors.fill: parent
            active: categoryPanel.active && screen.categoryPanelView === LiveTvScreenViewModel.Rail
            sourceComponent: TvCategoryList {
                railState: screen.rail
                model: screen.categories
                rowExtent: 60
                onScrolled: (offset) => screen.categoryScrolled(offset)
                Component.onCompleted: {
                    screen.rail.hasMoveUpFromFirst = categoryPanel.upAction
                    root.railItem = this
                }
            }
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: visible
            visible: screen.categoryPanelView === LiveTvScreenViewModel.Loading
        }
        Text {
            visible: screen.categoryPanelView === LiveTvScreenViewModel.Error || screen.categoryPanelView === LiveTvScreenViewModel.Empty
            anchors.centerIn: parent
            width: parent.width - 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: screen.categoryPanelView === LiveTvScreenViewModel.Error ? screen.categoryError : "Nu există categorii"
            textFormat: Text.PlainText
            color: AppTheme.palette.textSecondary
            font.pixelSize: 14
        }
    }
    property TvCategoryList railItem: null
}
