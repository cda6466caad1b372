import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Vod

// The series page below 720 px: the app bar ("Serial" without the list item), then one scrolling
// column: the load message, the cover and the series' lines, the details, "Descriere",
// "Distribuție", the play actions, "Sezon" with the season strip and "Episoade" with one row per
// episode. One focus holder takes the keys; the view model says which stop is focused.
Item {
    id: narrow
    property ServiceScope services
    property SeriesDetailScreenViewModel screenState: null
    readonly property SeriesDetailScreenViewModel vm: screenState
    property alias holder: holder
    property alias strip: strip
    readonly property bool cosmic: AppPaletteScope.isCosmicScaffold
    readonly property color accent: SeriesBrowseColors.accent(cosmic, AppTheme.palette)
    readonly property int actions: vm ? vm.narrowActionCount : 0

    function stopFocused(stop) { return holder.activeFocus && vm && vm.narrowFocus === stop }
    // Scrolls the column so that the focused stop is in view.
    function showStop(stop) {
        let item = null
        if (stop < actions) item = actionRepeater.itemAt(stop)
        else if (stop === actions) item = strip
        else item = rowRepeater.itemAt(stop - actions - 1)
        if (!item) return
        const y = item.mapToItem(column, 0, 0).y
        if (y < flick.contentY) flick.contentY = Math.max(0, y - 8)
        else if (y + item.height > flick.contentY + flick.height)
            flick.contentY = Math.min(Math.max(0, column.height - flick.height), y + item.height - flick.height + 8)
    }

    // The app bar: the title, refresh and, with the list item, the favourite star.
    Rectangle {
        id: appBar
        objectName: "seriesAppBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        color: narrow.cosmic ? "transparent" : AppTheme.palette.surfaceDark
        Text {
            objectName: "seriesAppBarTitle"
            anchors { left: parent.left; leftMargin: 16; right: barActions.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
            text: narrow.vm ? TvDisplayName.line(narrow.vm.appBarTitle) : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 20
            font.weight: Font.Bold
            color: AppTheme.palette.textPrimary
        }
        Row {
            id: barActions
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            spacing: 4
            Item {
                objectName: "seriesRefresh"
                width: 40; height: 40
                TvLineIcon { anchors.centerIn: parent; kind: "refresh"; size: 22; color: AppTheme.palette.textPrimary }
                TapHandler { onTapped: if (narrow.vm) narrow.vm.refresh() }
            }
            Item {
                objectName: "seriesStar"
                visible: narrow.vm !== null && narrow.vm.hasListItem
                width: 40; height: 40
                Text {
                    anchors.centerIn: parent
                    text: narrow.vm && narrow.vm.favorite ? "★" : "☆"
                    textFormat: Text.PlainText
                    font.pixelSize: 24
                    color: narrow.vm && narrow.vm.favorite ? FixedColors.amber : AppTheme.palette.textPrimary
                }
                TapHandler { onTapped: if (narrow.vm) narrow.vm.toggleFavorite() }
            }
        }
    }
    FocusScope {
        id: holder
        objectName: "seriesNarrowPage"
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom }
        Keys.onPressed: (event) => {
            if (!narrow.vm) return
            if (event.key === Qt.Key_Escape || event.key === Qt.Key_Backspace || event.key === Qt.Key_Back) {
                event.accepted = narrow.vm.back()
                return
            }
            event.accepted = narrow.vm.narrowKey(event.key)
        }
        Flickable {
            id: flick
            anchors.fill: parent
            visible: narrow.vm !== null && !narrow.vm.loading && (narrow.vm.hasListItem || narrow.vm.loadWarning.length === 0)
            contentHeight: column.height + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: column
                x: 16; y: 16
                width: flick.width - 32
                spacing: 12
                Text {
                    objectName: "seriesNarrowWarning"
                    visible: narrow.vm !== null && narrow.vm.loadWarning.length > 0
                    width: parent.width
                    text: narrow.vm ? narrow.vm.loadWarning : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: AppTheme.palette.textSecondary
                }
                Row {
                    width: parent.width
                    spacing: 14
                    Rectangle {
                        width: 140; height: 210
                        radius: 12
                        color: AppTheme.palette.surfaceDark
                        TvPicture {
                            anchors.fill: parent
                            address: narrow.vm ? narrow.vm.cover : ""
                            fallback: Component {
                                Item { TvLineIcon { anchors.centerIn: parent; kind: "tv"; size: 48; color: AppTheme.palette.textSecondary } }
                            }
                        }
                    }
                    Column {
                        width: parent.width - 154
                        spacing: 6
                        Text {
                            objectName: "seriesNarrowName"
                            width: parent.width
                            text: narrow.vm ? TvDisplayName.line(narrow.vm.name) : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 22
                            font.weight: Font.Bold
                            color: AppTheme.palette.textPrimary
                        }
                        Text {
                            visible: text.length > 0
                            width: parent.width
                            text: narrow.vm ? narrow.vm.metaLine : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 13
                            color: AppTheme.palette.textSecondary
                        }
                        Text {
                            visible: narrow.vm !== null && narrow.vm.director.length > 0
                            width: parent.width
                            text: narrow.vm ? "Regizor: " + narrow.vm.director : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 12
                            color: AppTheme.palette.textPrimary
                        }
                    }
                }
                ContentDetailMeta {
                    width: parent.width
                    compact: false
                    rating: narrow.vm ? narrow.vm.rating : ""
                    year: narrow.vm ? narrow.vm.year : ""
                    genre: narrow.vm ? narrow.vm.genre : ""
                    source: narrow.vm ? narrow.vm.metadataSource : ""
                    languageLabel: narrow.vm ? narrow.vm.metadataLanguage : ""
                }
                Heading { visible: plot.visible; text: "Descriere" }
                Text {
                    id: plot
                    visible: text.length > 0
                    width: parent.width
                    text: narrow.vm ? narrow.vm.plot : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    lineHeight: 1.4
                    font.pixelSize: 14
                    color: AppTheme.palette.textSecondary
                }
                Heading { visible: cast.visible; text: "Distribuție" }
                Text {
                    id: cast
                    visible: text.length > 0
                    width: parent.width
                    text: narrow.vm ? narrow.vm.cast : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    color: AppTheme.palette.textSecondary
                }
                // "Redă", "Continuă (S01E02)", "▶ Trailer": those that apply.
                Column {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        id: actionRepeater
                        model: narrow.actions
                        Rectangle {
                            id: action
                            required property int index
                            readonly property int kind: narrow.vm ? narrow.vm.narrowActionAt(index) : 0
                            readonly property bool filled: kind === SeriesDetailScreenViewModel.Play
                            readonly property bool focusedHere: narrow.stopFocused(index)
                            objectName: "seriesAction:" + index
                            width: parent.width
                            height: 44
                            radius: 8
                            color: filled ? AppTheme.palette.primaryRed : "transparent"
                            border.width: focusedHere ? 2 : 1
                            border.color: focusedHere ? SeriesBrowseColors.focusRing(narrow.cosmic)
                                                      : filled ? AppTheme.palette.primaryRed : AppTheme.palette.divider
                            Row {
                                anchors.centerIn: parent
                                spacing: 8
                                TvLineIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    kind: action.kind === SeriesDetailScreenViewModel.Play ? "play"
                                          : action.kind === SeriesDetailScreenViewModel.Resume ? "replay" : "play_circle"
                                    size: 18
                                    color: action.filled ? FixedColors.onPicture : AppTheme.palette.textPrimary
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: action.kind === SeriesDetailScreenViewModel.Play ? "Redă"
                                          : action.kind === SeriesDetailScreenViewModel.Resume ? (narrow.vm ? narrow.vm.continueAction : "")
                                          : "▶ Trailer"
                                    textFormat: Text.PlainText
                                    font.pixelSize: 15
                                    font.weight: Font.Bold
                                    color: action.filled ? FixedColors.onPicture : AppTheme.palette.textPrimary
                                }
                            }
                            TapHandler { onTapped: if (narrow.vm) narrow.vm.activateNarrow(action.index) }
                        }
                    }
                }
                Heading { text: "Sezon" }
                ListView {
                    id: strip
                    objectName: "seriesSeasonStrip"
                    width: parent.width
                    height: 44
                    orientation: ListView.Horizontal
                    spacing: 8
                    clip: true
                    interactive: false
                    model: narrow.visible && narrow.vm ? narrow.vm.seasons : null
                    delegate: Rectangle {
                        id: chip
                        required property int index
                        required property string title
                        readonly property bool selected: narrow.vm !== null && index === narrow.vm.narrowSeasonIndex
                        readonly property bool ringed: selected && narrow.stopFocused(narrow.actions)
                        objectName: "seasonChip:" + index
                        width: chipText.implicitWidth + 28
                        height: 44
                        radius: 22
                        color: selected ? AppTheme.withAlpha(narrow.accent, 0.18)
                                        : SeriesBrowseColors.tileSurface(narrow.cosmic, AppTheme.palette)
                        border.width: ringed || selected ? 2 : 1
                        border.color: ringed ? SeriesBrowseColors.focusRing(narrow.cosmic)
                                             : selected ? AppTheme.withAlpha(narrow.accent, 0.5)
                                                        : AppTheme.palette.divider
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            text: TvDisplayName.line(chip.title)
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            font.weight: chip.selected ? Font.Bold : Font.Normal
                            color: AppTheme.palette.textPrimary
                        }
                        TapHandler { onTapped: if (narrow.vm) narrow.vm.selectNarrowSeasonAt(chip.index) }
                    }
                }
                Heading { text: "Episoade" }
                Text {
                    visible: rowRepeater.count === 0
                    topPadding: 24
                    bottomPadding: 24
                    text: "Niciun episod în acest sezon"
                    textFormat: Text.PlainText
                    color: AppTheme.palette.textSecondary
                }
                Column {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        id: rowRepeater
                        model: narrow.visible && narrow.vm ? narrow.vm.narrowEpisodes : null
                        EpisodeNarrowRow {
                            id: episodeRow
                            required property int index
                            required property var model
                            objectName: "episodeNarrowRow:" + index
                            width: parent.width
                            services: narrow.services
                            episode: model
                            adult: narrow.vm !== null && narrow.vm.adult
                            episodeLabel: model.episodeLabel
                            rowTitle: model.rowTitle
                            movieImage: model.movieImage
                            durationText: model.durationText
                            barFraction: model.barFraction
                            resumeText: model.resumeText
                            focused: narrow.stopFocused(narrow.actions + 1 + index)
                            playAction: function(fromStart) { if (narrow.vm) narrow.vm.playNarrowRow(episodeRow.index, fromStart) }
                        }
                    }
                }
            }
        }
    }

    component Heading: Text {
        textFormat: Text.PlainText
        font.pixelSize: 17
        font.weight: Font.Bold
        color: AppTheme.palette.textPrimary
    }
}
