import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Vod

// "/series/<id>": the series' seasons, its episode grid with statuses and progress, the focused
// episode's preview, and the information sheet behind "INFO serial".
FocusScope {
    id: root
    objectName: "seriesDetailScreen"
    property ServiceScope services
    property alias screenState: vm
    readonly property bool cosmic: AppPaletteScope.isCosmicScaffold

    SeriesDetailScreenViewModel {
        id: vm
        services: root.services
        screenWidth: root.width
    }

    function applyFocus() {
        if (vm.infoOpen) return
        if (vm.focusArea === SeriesDetailScreenViewModel.Seasons) seasonsHolder.forceActiveFocus()
        else if (vm.focusArea === SeriesDetailScreenViewModel.InfoButton) infoButton.forceActiveFocus()
        else if (vm.focusArea === SeriesDetailScreenViewModel.Banner) banner.forceActiveFocus()
        else gridHolder.forceActiveFocus()
    }
    function backKey(event) {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Backspace || event.key === Qt.Key_Back) {
            event.accepted = vm.back()
            return true
        }
        return false
    }
    Connections {
        target: vm
        function onFocusChanged() { root.applyFocus() }
        function onInfoOpenChanged() { if (!vm.infoOpen) root.applyFocus() }
        function onScrollRequested(offset, animated, durationMs) {
            gridScroll.stop()
            if (animated) {
                gridScroll.to = offset
                gridScroll.duration = durationMs
                gridScroll.start()
            } else {
                grid.contentY = offset
            }
        }
    }
    // The first frame with the episodes laid out: the initial focus, once.
    Timer {
        id: shown
        interval: 0
        onTriggered: {
            vm.viewShown(Math.max(0, grid.contentHeight - grid.height))
            root.applyFocus()
        }
    }
    Component.onCompleted: if (!vm.loading) shown.restart()
    Connections {
        target: vm
        function onLoadedChanged() { if (!vm.loading) shown.restart() }
    }
    NumberAnimation { id: gridScroll; target: grid; property: "contentY"; easing.type: Easing.OutCubic }

    Rectangle {
        anchors.fill: parent
        color: root.cosmic ? "transparent" : AppTheme.palette.backgroundDark
    }
    Column {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24 }
        spacing: 10
        Text {
            objectName: "seriesName"
            width: parent.width
            text: TvDisplayName.line(vm.name)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 28
            font.weight: Font.Bold
            color: AppTheme.palette.textPrimary
        }
        // The episode the user stopped in: OK goes on from its saved place.
        TvFocusable {
            id: banner
            objectName: "seriesContinueBanner"
            visible: vm.bannerShown
            width: parent.width
            height: visible ? 76 : 0
            playNavSound: false
            playSpatialSound: false
            onPressed: vm.playContinue()
            Keys.onPressed: (event) => {
                if (root.backKey(event)) return
                event.accepted = vm.bannerKey(event.key)
            }
            Rectangle {
                anchors.fill: parent
                radius: 12
                readonly property color accent: SeriesBrowseColors.accent(root.cosmic, AppTheme.palette)
                color: Qt.rgba(accent.r, accent.g, accent.b, 0.14)
                border.width: 2
                border.color: banner.activeFocus ? SeriesBrowseColors.focusRing(root.cosmic)
                                                 : SeriesBrowseColors.accent(root.cosmic, AppTheme.palette)
            }
            Column {
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 16; rightMargin: 16 }
                spacing: 2
                Text {
                    text: "CONTINUĂ VIZIONAREA"
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.Black
                    font.letterSpacing: 1.2
                    color: SeriesBrowseColors.accent(root.cosmic, AppTheme.palette)
                }
                Text {
                    width: parent.width
                    text: TvDisplayName.line(vm.name)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    color: AppTheme.palette.textPrimary
                }
                Text {
                    objectName: "seriesBannerLine"
                    width: parent.width
                    text: vm.bannerLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    color: AppTheme.palette.textSecondary
                }
            }
        }
        Text {
            objectName: "seriesWarning"
            visible: vm.loadWarning.length > 0
            width: parent.width
            text: vm.loadWarning
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: AppTheme.palette.textSecondary
        }
    }
    // The browser cannot open (no account, nothing to play), or the series failed without a list
    // item: the text alone.
    Text {
        objectName: "seriesPageError"
        readonly property string message: !vm.loading && !vm.hasListItem && vm.loadWarning.length > 0
                                          ? vm.loadWarning : vm.bootstrapError
        visible: !vm.loading && message.length > 0
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 640)
        horizontalAlignment: Text.AlignHCenter
        text: message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 16
        color: AppTheme.palette.textSecondary
    }
    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; margins: 24; topMargin: 16 }
        visible: !vm.loading && vm.bootstrapError.length === 0
        // A column's width by its flex share, the two 10-pixel gaps left out.
        function share(part) { return Math.floor((width - 20) * part / 100) }

        FocusScope {
            id: seasonsHolder
            objectName: "seriesSeasons"
            width: body.share(vm.seasonsShare)
            height: parent.height - 52
            Keys.onPressed: (event) => {
                if (root.backKey(event)) return
                event.accepted = vm.seasonKey(event.key)
            }
            Text {
                id: seasonsTitle
                text: "Sezoane"
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.weight: Font.Bold
                color: AppTheme.palette.textPrimary
            }
            ListView {
                id: seasons
                anchors { left: parent.left; right: parent.right; top: seasonsTitle.bottom; topMargin: 8; bottom: parent.bottom }
                model: vm.seasons
                spacing: 6
                clip: true
                interactive: false
                currentIndex: vm.seasonIndex
                highlightFollowsCurrentItem: false
                delegate: Rectangle {
                    id: seasonRow
                    required property int index
                    required property string title
                    required property bool selected
                    required property int episodeCount
                    required property string countText
                    required property double watchedFraction
                    required property string watchedText
                    readonly property bool focusedHere: seasonsHolder.activeFocus && selected
                    readonly property color accent: SeriesBrowseColors.accent(root.cosmic, AppTheme.palette)
                    objectName: "season:" + index
                    width: seasons.width
                    height: seasonColumn.implicitHeight + 16
                    radius: 8
                    color: selected ? Qt.rgba(accent.r, accent.g, accent.b, 0.14)
                                    : SeriesBrowseColors.tileSurface(root.cosmic, AppTheme.palette)
                    border.width: focusedHere || selected ? 2 : 1
                    // Selected reads softer than the focus ring.
                    border.color: focusedHere ? SeriesBrowseColors.focusRing(root.cosmic)
                                              : selected ? Qt.rgba(accent.r, accent.g, accent.b, 0.5)
                                                         : AppTheme.palette.divider
                    Column {
                        id: seasonColumn
                        anchors { left: parent.left; leftMargin: 12; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                        spacing: 4
                        Text {
                            width: parent.width
                            text: TvDisplayName.line(seasonRow.title)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 14
                            font.weight: seasonRow.selected ? Font.Bold : Font.Normal
                            color: seasonRow.selected ? seasonRow.accent : AppTheme.palette.textPrimary
                        }
                        Text {
                            text: seasonRow.countText
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            color: AppTheme.palette.textSecondary
                        }
                        Rectangle {
                            visible: seasonRow.episodeCount > 0
                            width: parent.width
                            height: 4
                            radius: 2
                            color: AppTheme.palette.divider
                            Rectangle {
                                width: parent.width * seasonRow.watchedFraction
                                height: parent.height
                                radius: 2
                                color: seasonRow.accent
                            }
                        }
                        Text {
                            visible: seasonRow.episodeCount > 0
                            text: seasonRow.watchedText
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            color: AppTheme.palette.textSecondary
                        }
                    }
                    TapHandler { onTapped: vm.selectSeasonAt(seasonRow.index) }
                }
            }
        }
        TvFocusable {
            id: infoButton
            objectName: "seriesInfoButton"
            anchors { left: seasonsHolder.left; right: seasonsHolder.right; bottom: parent.bottom }
            height: 40
            playNavSound: false
            playSpatialSound: false
            onPressed: vm.openInfo()
            Keys.onPressed: (event) => {
                if (root.backKey(event)) return
                event.accepted = vm.infoButtonKey(event.key)
            }
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: SeriesBrowseColors.tileSurface(root.cosmic, AppTheme.palette)
                border.width: infoButton.activeFocus ? 2 : 1
                border.color: infoButton.activeFocus ? SeriesBrowseColors.focusRing(root.cosmic) : AppTheme.palette.divider
            }
            Text {
                anchors.centerIn: parent
                text: AppStrings.seriesInfoButton
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.Bold
                color: AppTheme.palette.textPrimary
            }
        }
        FocusScope {
            id: gridHolder
            objectName: "seriesEpisodes"
            anchors { left: seasonsHolder.right; leftMargin: 10; right: preview.left; rightMargin: 10 }
            height: parent.height
            Keys.onPressed: (event) => {
                if (root.backKey(event)) return
                event.accepted = vm.episodeKey(event.key)
            }
            Text {
                visible: !vm.loading && grid.count === 0
                anchors.centerIn: parent
                objectName: "seriesNoEpisodes"
                text: "Niciun episod în acest sezon"
                textFormat: Text.PlainText
                color: AppTheme.palette.textSecondary
            }
            Text {
                id: episodesTitle
                text: "Episoade"
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.weight: Font.Bold
                color: AppTheme.palette.textPrimary
            }
            GridView {
                id: grid
                anchors { left: parent.left; right: parent.right; top: episodesTitle.bottom; topMargin: 8; bottom: parent.bottom }
                model: vm.episodes
                cellWidth: Math.floor(width / vm.columns)
                cellHeight: 92
                clip: true
                interactive: false
                cacheBuffer: 0
                delegate: Item {
                    id: cell
                    required property int index
                    required property var model
                    width: grid.cellWidth
                    height: grid.cellHeight
                    EpisodeGridTile {
                        objectName: "episodeTile:" + cell.index
                        anchors { fill: parent; margins: 4 }
                        services: root.services
                        episodeId: cell.model.episodeId
                        shortLabel: cell.model.shortLabel
                        displayTitle: cell.model.displayTitle
                        statusText: cell.model.statusText
                        statusKind: cell.model.statusKind
                        progress: cell.model.progress
                        focused: gridHolder.activeFocus && cell.index === vm.focusedIndex
                        TapHandler { onTapped: vm.focusEpisodeAt(cell.index) }
                    }
                }
            }
        }
        EpisodePreviewPanel {
            id: preview
            anchors.right: parent.right
            width: body.share(vm.previewShare)
            height: parent.height
            hasEpisode: vm.hasFocusedEpisode
            episodeLabel: vm.focusedEpisode.episodeLabel
            title: vm.focusedEpisode.displayTitle
            numberText: vm.focusedEpisode.numberText
            durationText: vm.focusedEpisode.durationText
            movieImage: vm.focusedEpisode.movieImage
            progress: vm.focusedEpisode.progress
            percentLine: vm.focusedEpisode.percentLine
            rating: vm.rating
            year: vm.year
        }
    }
    Loader {
        id: overlay
        anchors.fill: parent
        active: vm.infoOpen
        focus: vm.infoOpen
        sourceComponent: TvSeriesInfoOverlay {
            focus: true
            name: vm.name
            cover: vm.cover
            plot: vm.plot
            genre: vm.genre
            rating: vm.rating
            year: vm.year
            cast: vm.cast
            metadataSource: vm.metadataSource
            metadataLanguage: vm.metadataLanguage
            loadWarning: vm.loadWarning
            favorite: vm.favorite
            hasTrailer: vm.hasTrailer
            trailerAction: function() { vm.openTrailer(overlay.item) }
            backAction: function() { vm.closeInfo() }
            refreshAction: function() { vm.refresh() }
            favoriteAction: function() { vm.toggleFavorite() }
        }
    }
}
