import QtQuick
import QtQuick.Controls
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Home
import Tarvio.Vod

// "/movies/<id>": the movie's details and its play, resume and trailer buttons; the remote
// layout from 720 wide, a scrolling list with the title bar and the similar movies below.
FocusScope {
    id: root
    objectName: "movieDetailScreen"
    property ServiceScope services
    property alias screenState: vm
    readonly property bool cosmic: AppPaletteScope.isCosmicScaffold

    MovieDetailScreenViewModel {
        id: vm
        services: root.services
        screenWidth: root.width
    }

    // Back and the left edge are the shell's own (it pops the page); the registration keeps
    // the page below from answering them while this page shows.
    TvShellBackRegistration {
        back: function() { return false }
        leftEdge: function() { return false }
    }

    Rectangle {
        anchors.fill: parent
        color: root.cosmic ? "transparent" : AppTheme.palette.backgroundDark
    }
    BusyIndicator {
        objectName: "movieLoading"
        anchors.centerIn: parent
        running: vm.loading
        visible: vm.loading
    }
    Text {
        objectName: "movieMessage"
        visible: vm.failed
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 640)
        horizontalAlignment: Text.AlignHCenter
        text: vm.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 16
        color: AppTheme.palette.textSecondary
    }
    Loader {
        id: page
        anchors.fill: parent
        focus: true
        active: !vm.loading && !vm.failed
        sourceComponent: vm.wide ? widePage : narrowPage
        // "Redă" takes the focus when the page opens, whoever held it.
        onLoaded: page.forceActiveFocus()
    }

    Component {
        id: widePage
        VodDetailPrefetchScope {
            TvMovieDetailSketch {
                anchors.fill: parent
                vm: root.screenState
            }
        }
    }

    Component {
        id: narrowPage
        VodDetailPrefetchScope {
            id: narrow
            // Down past "Redă" and the save-offline control: the trailer, the resume, the strip.
            function belowOffline() {
                (trailerButton.visible ? trailerButton : resumeButton.visible ? resumeButton : similarStrip).forceActiveFocus()
            }
            Item {
                id: bar
                objectName: "movieTitleBar"
                anchors { left: parent.left; right: parent.right; top: parent.top }
                height: 56
                Text {
                    anchors { left: parent.left; leftMargin: 16; right: star.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    text: TvDisplayName.line(vm.barTitle)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 20
                    font.weight: Font.Medium
                    color: AppTheme.palette.textPrimary
                }
                TvFocusable {
                    id: star
                    objectName: "movieStar"
                    visible: vm.hasStream
                    anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    width: 44
                    height: 44
                    playNavSound: false
                    KeyNavigation.down: playButton
                    onPressed: vm.toggleFavorite()
                    Text {
                        anchors.centerIn: parent
                        text: vm.favorite ? "★" : "☆"
                        font.pixelSize: 26
                        color: vm.favorite ? FixedColors.amber : AppTheme.palette.textPrimary
                    }
                }
            }
            Flickable {
                id: list
                anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
                contentHeight: body.height + 32
                clip: true
                Column {
                    id: body
                    x: 16
                    y: 16
                    width: list.width - 32
                    Text {
                        objectName: "movieNotice"
                        visible: vm.notice.length > 0
                        width: parent.width
                        text: vm.notice
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 13
                        color: AppTheme.palette.textSecondary
                        bottomPadding: 12
                    }
                    Row {
                        spacing: 16
                        Rectangle {
                            objectName: "moviePoster"
                            width: 140
                            height: 210
                            radius: 12
                            clip: true
                            color: AppTheme.palette.surfaceCard
                            Text {
                                anchors.centerIn: parent
                                visible: !poster.ready
                                text: "🎞"
                                font.pixelSize: 48
                                color: AppTheme.palette.textMuted
                            }
                            TvPicture { id: poster; anchors.fill: parent; address: vm.poster }
                        }
                        Column {
                            width: body.width - 156
                            spacing: 8
                            Text {
                                objectName: "movieTitle"
                                width: parent.width
                                text: TvDisplayName.line(vm.title)
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 24
                                color: AppTheme.palette.textPrimary
                            }
                            Text {
                                objectName: "movieMetaLine"
                                visible: vm.metaLine.length > 0
                                width: parent.width
                                text: vm.metaLine
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 13
                                color: AppTheme.palette.textSecondary
                            }
                            Text {
                                visible: vm.director.length > 0
                                width: parent.width
                                text: AppStrings.movieDetailDirector.arg(vm.director)
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 12
                                color: AppTheme.palette.textPrimary
                            }
                        }
                    }
                    Item { width: 1; height: 16 }
                    ContentDetailMeta {
                        width: parent.width
                        rating: vm.rating
                        year: vm.year
                        duration: vm.duration
                        genre: vm.genre
                        source: vm.metadataSource
                        languageLabel: vm.metadataLanguage
                    }
                    Column {
                        visible: vm.plot.length > 0
                        width: parent.width
                        spacing: 8
                        Text { text: AppStrings.seriesDescription; textFormat: Text.PlainText; font.pixelSize: 18; color: AppTheme.palette.textPrimary }
                        Text { width: parent.width; text: vm.plot; textFormat: Text.PlainText; wrapMode: Text.Wrap; lineHeight: 1.4; font.pixelSize: 14; color: AppTheme.palette.textSecondary }
                    }
                    Column {
                        visible: vm.cast.length > 0
                        width: parent.width
                        spacing: 8
                        topPadding: 16
                        Text { text: AppStrings.seriesCast; textFormat: Text.PlainText; font.pixelSize: 18; color: AppTheme.palette.textPrimary }
                        Text { width: parent.width; text: vm.cast; textFormat: Text.PlainText; wrapMode: Text.Wrap; font.pixelSize: 14; color: AppTheme.palette.textSecondary }
                    }
                    Item { width: 1; height: 24 }
                    TvVodDetailButton {
                        id: playButton
                        objectName: "movie_play"
                        width: Math.min(parent.width, 360)
                        focus: true
                        label: AppStrings.movieDetailPlay
                        icon: "▶"
                        primary: true
                        action: function() { vm.play() }
                        onArrowed: (down) => {
                            if (down) {
                                if (!offlineStop.enter()) narrow.belowOffline()
                            } else if (star.visible) {
                                star.forceActiveFocus()
                            }
                        }
                    }
                    Item { width: 1; height: 12; visible: offlineAction.present }
                    // The save-offline control's own arrows move between its buttons; those
                    // that leave its top or bottom go on to "Redă" or the buttons below.
                    TvTraversalRoot {
                        id: offlineStop
                        width: parent.width
                        height: offlineAction.height
                        Keys.priority: Keys.AfterItem
                        Keys.onPressed: (event) => {
                            if (event.key !== Qt.Key_Up && event.key !== Qt.Key_Down) return
                            event.accepted = true
                            if (event.isAutoRepeat) return
                            if (event.key === Qt.Key_Down) narrow.belowOffline()
                            else playButton.forceActiveFocus()
                        }
                        OfflinePieceSlot {
                            id: offlineAction
                            objectName: "movieOfflineAction"
                            width: parent.width
                            services: root.services
                            piece: "OfflineDownloadAction"
                            properties: ({ stream: vm.offlineTitle, playOfflineCallback: () => vm.play() })
                        }
                    }
                    Item { width: 1; height: 12; visible: trailerButton.visible }
                    TvVodDetailButton {
                        id: trailerButton
                        objectName: "movie_trailer"
                        visible: vm.hasTrailer
                        width: playButton.width
                        label: "▶ " + AppStrings.seriesTrailer
                        action: function() { vm.openTrailer(false, trailerButton) }
                        onArrowed: (down) => {
                            if (down) (resumeButton.visible ? resumeButton : similarStrip).forceActiveFocus()
                            else if (!offlineStop.enter()) playButton.forceActiveFocus()
                        }
                    }
                    Item { width: 1; height: 12; visible: resumeButton.visible }
                    TvVodDetailButton {
                        id: resumeButton
                        objectName: "movie_continue"
                        visible: vm.hasResume
                        width: playButton.width
                        label: vm.resumeLabel
                        icon: "↻"
                        action: function() { vm.resume() }
                        onArrowed: (down) => {
                            if (down) similarStrip.forceActiveFocus()
                            else if (trailerButton.visible) trailerButton.forceActiveFocus()
                            else if (!offlineStop.enter()) playButton.forceActiveFocus()
                        }
                    }
                    Column {
                        visible: vm.hasSimilar
                        width: parent.width
                        topPadding: 24
                        spacing: 8
                        Text { text: AppStrings.movieDetailSimilar; textFormat: Text.PlainText; font.pixelSize: 18; color: AppTheme.palette.textPrimary }
                        ListView {
                            id: similarStrip
                            objectName: "movieSimilar"
                            width: parent.width
                            height: 220
                            orientation: ListView.Horizontal
                            spacing: 8
                            clip: true
                            model: vm.similar
                            keyNavigationEnabled: true
                            Keys.onUpPressed: {
                                if (resumeButton.visible) resumeButton.forceActiveFocus()
                                else if (trailerButton.visible) trailerButton.forceActiveFocus()
                                else if (!offlineStop.enter()) playButton.forceActiveFocus()
                            }
                            onActiveFocusChanged: if (activeFocus) {
                                const y = mapToItem(body, 0, 0).y
                                if (y + height > list.contentY + list.height) list.contentY = Math.min(y + height - list.height + 16, Math.max(0, list.contentHeight - list.height))
                            }
                            delegate: TvFocusable {
                                id: similarTile
                                required property int index
                                required property string title
                                required property string poster
                                required property double movieId
                                objectName: "similar_" + index
                                width: 130
                                height: 220
                                focus: ListView.isCurrentItem
                                playNavSound: false
                                onPressed: vm.openSimilar(index)
                                MovieGridTile {
                                    anchors.fill: parent
                                    title: similarTile.title
                                    poster: similarTile.poster
                                    focused: similarTile.activeFocus
                                    services: root.services
                                    itemId: similarTile.movieId
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
