import QtQuick
import QtQuick.Controls
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Vod

// "/series/<id>": from 720 px the episode browser (the layout toggle, the continue banner, the
// seasons and the episodes in the studio, list or carousel layout, the previews) and the
// information sheet behind "INFO serial"; narrower, the plain page of the series with its play
// actions, the season strip and the episode rows.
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
        scrollExtent: root.activeExtent
    }
    readonly property bool studio: vm.layout === SeriesDetailScreenViewModel.Studio
    readonly property bool listed: vm.layout === SeriesDetailScreenViewModel.List
    readonly property bool carousel: vm.layout === SeriesDetailScreenViewModel.Carousel
    // How far the shown layout's episodes scroll.
    readonly property real activeExtent: listed ? Math.max(0, episodeList.contentHeight - episodeList.height)
                                       : carousel ? Math.max(0, cards.contentWidth - cards.width)
                                       : Math.max(0, grid.contentHeight - grid.height)

    function applyFocus() {
        if (vm.infoOpen) return
        if (!vm.wide) { narrow.holder.forceActiveFocus(); return }
        const area = vm.focusArea
        if (area === SeriesDetailScreenViewModel.LayoutChips) toggle.chipAt(vm.chipIndex).forceActiveFocus()
        else if (area === SeriesDetailScreenViewModel.Banner) banner.forceActiveFocus()
        else if (area === SeriesDetailScreenViewModel.Seasons)
            (root.listed ? listTabs : root.carousel ? carouselTabs : seasonsHolder).forceActiveFocus()
        else if (area === SeriesDetailScreenViewModel.InfoButton)
            (root.listed ? listInfoButton : root.carousel ? carouselInfoButton : infoButton).forceActiveFocus()
        else (root.listed ? listHolder : root.carousel ? cardsHolder : gridHolder).forceActiveFocus()
    }
    function keyTo(handler, event) {
        if (root.backKey(event)) return true
        return handler(event.key)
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
            gridScroll.target = root.listed ? episodeList : root.carousel ? cards : grid
            gridScroll.property = root.carousel ? "contentX" : "contentY"
            if (animated) {
                gridScroll.to = offset
                gridScroll.duration = durationMs
                gridScroll.start()
            } else {
                gridScroll.target[gridScroll.property] = offset
            }
        }
        function onLayoutChanged() { layoutSettled.restart() }
        function onStripScrollRequested(index, durationMs) {
            stripScroll.stop()
            stripScroll.to = vm.stripOffsetFor(index, Math.max(0, narrow.strip.contentWidth - narrow.strip.width))
            stripScroll.duration = durationMs
            stripScroll.start()
        }
        function onTrailerAsked() { vm.openTrailerAsking(narrow.holder) }
        function onNarrowFocusChanged() { narrow.showStop(vm.narrowFocus) }
    }
    // The new layout is laid out: the focused episode scrolls into view, the focus stays.
    Timer {
        id: layoutSettled
        interval: 0
        onTriggered: {
            vm.scrollFocusedIntoView(root.activeExtent)
            root.applyFocus()
        }
    }
    onWidthChanged: if (!vm.loading) shown.restart()
    // The first frame with the episodes laid out: the initial focus, once.
    Timer {
        id: shown
        interval: 0
        onTriggered: {
            vm.viewShown(root.activeExtent)
            root.applyFocus()
        }
    }
    Component.onCompleted: if (!vm.loading) shown.restart()
    Connections {
        target: vm
        function onLoadedChanged() { if (!vm.loading) shown.restart() }
    }
    NumberAnimation { id: gridScroll; target: grid; property: "contentY"; easing.type: Easing.OutCubic }
    NumberAnimation { id: stripScroll; target: narrow.strip; property: "contentX"; easing.type: Easing.OutCubic }

    Rectangle {
        anchors.fill: parent
        color: root.cosmic ? "transparent" : AppTheme.palette.backgroundDark
    }
    Column {
        id: header
        visible: vm.wide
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
        SeriesDetailLayoutToggle {
            id: toggle
            objectName: "seriesLayoutToggle"
            layout: vm.layout
            keyAction: function(event) { return root.keyTo(vm.chipKey, event) }
            chipAction: function(chip) {
                vm.focusChip(chip)
                vm.setLayout(vm.chipLayout(chip))
            }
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
            Keys.onPressed: (event) => { event.accepted = root.keyTo(vm.bannerKey, event) }
            Rectangle {
                anchors.fill: parent
                radius: 12
                readonly property color accent: SeriesBrowseColors.accent(root.cosmic, AppTheme.palette)
                color: AppTheme.withAlpha(accent, 0.14)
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
                                          ? vm.loadWarning : vm.wide ? vm.bootstrapError : ""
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
        visible: vm.wide && !vm.loading && vm.bootstrapError.length === 0
        // A column's width by its flex share, the two 10-pixel gaps left out.
        function share(part) { return Math.floor((width - 20) * part / 100) }

      Item {
        id: studioLayout
        anchors.fill: parent
        visible: root.studio

        FocusScope {
            id: seasonsHolder
            objectName: "seriesSeasons"
            width: body.share(vm.seasonsShare)
            height: parent.height - 52
            Keys.onPressed: (event) => { event.accepted = root.keyTo(vm.seasonKey, event) }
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
                model: root.studio ? vm.seasons : null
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
                    color: selected ? AppTheme.withAlpha(accent, 0.14)
                                    : SeriesBrowseColors.tileSurface(root.cosmic, AppTheme.palette)
                    border.width: focusedHere || selected ? 2 : 1
                    // Selected reads softer than the focus ring.
                    border.color: focusedHere ? SeriesBrowseColors.focusRing(root.cosmic)
                                              : selected ? AppTheme.withAlpha(accent, 0.5)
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
        SeriesDetailInfoButton {
            id: infoButton
            objectName: "seriesInfoButton"
            anchors { left: seasonsHolder.left; right: seasonsHolder.right; bottom: parent.bottom }
            onPressed: vm.openInfo()
            Keys.onPressed: (event) => { event.accepted = root.keyTo(vm.infoButtonKey, event) }
        }
        FocusScope {
            id: gridHolder
            objectName: "seriesEpisodes"
            anchors { left: seasonsHolder.right; leftMargin: 10; right: preview.left; rightMargin: 10 }
            height: parent.height
            Keys.onPressed: (event) => { event.accepted = root.keyTo(vm.episodeKey, event) }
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
                model: root.studio ? vm.episodes : null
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
        // List: the season tabs over the episode rows, "INFO serial" under them.
        Item {
            id: listLayout
            anchors.fill: parent
            visible: root.listed
            SeriesDetailSeasonTabs {
                id: listTabs
                objectName: "seriesListTabs"
                anchors { left: parent.left; right: parent.right; top: parent.top }
                model: root.listed ? vm.seasons : null
                selectedIndex: vm.seasonIndex
                keyAction: function(event) { return root.keyTo(vm.seasonKey, event) }
                tapAction: function(i) { vm.selectSeasonAt(i) }
            }
            FocusScope {
                id: listHolder
                objectName: "seriesListEpisodes"
                anchors { left: parent.left; right: parent.right; top: listTabs.bottom; topMargin: 8; bottom: listInfoButton.top; bottomMargin: 6 }
                Keys.onPressed: (event) => { event.accepted = root.keyTo(vm.episodeKey, event) }
                Text {
                    visible: !vm.loading && episodeList.count === 0
                    anchors.centerIn: parent
                    text: "Niciun episod în acest sezon"
                    textFormat: Text.PlainText
                    color: AppTheme.palette.textSecondary
                }
                ListView {
                    id: episodeList
                    anchors.fill: parent
                    model: root.listed ? vm.episodes : null
                    spacing: 8
                    clip: true
                    interactive: false
                    cacheBuffer: 0
                    delegate: EpisodeListRow {
                        id: listRow
                        required property int index
                        required property var model
                        objectName: "episodeRow:" + index
                        width: episodeList.width
                        services: root.services
                        episode: model
                        adult: vm.adult
                        focused: listHolder.activeFocus && index === vm.focusedIndex
                        TapHandler { onTapped: vm.focusEpisodeAt(listRow.index) }
                    }
                }
            }
            SeriesDetailInfoButton {
                id: listInfoButton
                objectName: "seriesListInfoButton"
                anchors { left: parent.left; bottom: parent.bottom }
                onPressed: vm.openInfo()
                Keys.onPressed: (event) => { event.accepted = root.keyTo(vm.infoButtonKey, event) }
            }
        }
        // Carousel: the tabs, "Episoade · OK redă" and the cards on the left, the preview on the
        // right.
        Item {
            id: carouselLayout
            anchors.fill: parent
            visible: root.carousel
            Item {
                anchors { left: parent.left; right: carouselPreview.left; rightMargin: 14; top: parent.top; bottom: parent.bottom }
                SeriesDetailSeasonTabs {
                    id: carouselTabs
                    objectName: "seriesCarouselTabs"
                    anchors { left: parent.left; right: parent.right; top: parent.top }
                    model: root.carousel ? vm.seasons : null
                    selectedIndex: vm.seasonIndex
                    keyAction: function(event) { return root.keyTo(vm.seasonKey, event) }
                    tapAction: function(i) { vm.selectSeasonAt(i) }
                }
                Text {
                    id: carouselCaption
                    anchors { left: parent.left; top: carouselTabs.bottom; topMargin: 10 }
                    text: "Episoade · OK redă"
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: AppTheme.palette.textPrimary
                }
                FocusScope {
                    id: cardsHolder
                    objectName: "seriesCarouselEpisodes"
                    anchors { left: parent.left; right: parent.right; top: carouselCaption.bottom; topMargin: 8; bottom: carouselInfoButton.top; bottomMargin: 6 }
                    Keys.onPressed: (event) => { event.accepted = root.keyTo(vm.episodeKey, event) }
                    Text {
                        visible: !vm.loading && cards.count === 0
                        anchors.centerIn: parent
                        text: "Niciun episod în acest sezon"
                        textFormat: Text.PlainText
                        color: AppTheme.palette.textSecondary
                    }
                    ListView {
                        id: cards
                        anchors.fill: parent
                        orientation: ListView.Horizontal
                        model: root.carousel ? vm.episodes : null
                        spacing: 12
                        clip: true
                        interactive: false
                        cacheBuffer: 0
                        delegate: EpisodeCarouselCard {
                            id: card
                            required property int index
                            objectName: "episodeCard:" + index
                            height: Math.min(cards.height, 176)
                            services: root.services
                            focused: cardsHolder.activeFocus && index === vm.focusedIndex
                            TapHandler { onTapped: vm.focusEpisodeAt(card.index) }
                        }
                    }
                }
                SeriesDetailInfoButton {
                    id: carouselInfoButton
                    objectName: "seriesCarouselInfoButton"
                    anchors { left: parent.left; bottom: parent.bottom }
                    onPressed: vm.openInfo()
                    Keys.onPressed: (event) => { event.accepted = root.keyTo(vm.infoButtonKey, event) }
                }
            }
            EpisodeTvPreviewFrame {
                id: carouselPreview
                anchors { right: parent.right; top: parent.top }
                width: vm.carouselPreviewWidth
                services: root.services
                hasEpisode: vm.hasFocusedEpisode
                episodeLabel: vm.focusedEpisode.episodeLabel
                title: vm.focusedEpisode.displayTitle
                movieImage: vm.focusedEpisode.movieImage
                episode: vm.focusedEpisode
                rating: vm.rating
                adult: vm.adult
            }
        }
    }
    SeriesDetailNarrowPage {
        id: narrow
        anchors.fill: parent
        visible: !vm.wide
        services: root.services
        screenState: vm
    }
    BusyIndicator {
        objectName: "seriesLoading"
        anchors.centerIn: parent
        visible: vm.loading
        running: vm.loading
    }
    Loader {
        id: overlay
        anchors.fill: parent
        active: vm.infoOpen && vm.wide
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
