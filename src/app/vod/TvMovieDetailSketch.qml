import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Vod

// The wide movie page for a remote: the poster and the button stack ("Redă", "Trailer", the
// resume) on the left, the title, details and texts on the right. Up and Down move through the
// stack and on to the save-offline control under it as the page's view model says; at their
// ends they scroll the page.
Flickable {
    id: sketch
    objectName: "movieDetailSketch"
    property ServiceScope services
    // The page's view model; alone, the sketch makes its own.
    property MovieDetailScreenViewModel vm: MovieDetailScreenViewModel {
        services: sketch.services
    }
    property real screenHeight: height
    readonly property real maxExtent: Math.max(0, contentHeight - height)

    contentHeight: body.height
    boundsBehavior: Flickable.DragOverBounds
    clip: true

    function buttonOf(which) {
        return which === MovieDetailScreenViewModel.Play ? playButton
             : which === MovieDetailScreenViewModel.Trailer ? trailerButton : resumeButton
    }
    function arrow(which, down) {
        const move = sketch.vm.buttonArrow(which, down, offlineStop.canEnter())
        if (move === MovieDetailScreenViewModel.FocusPlay) playButton.forceActiveFocus()
        else if (move === MovieDetailScreenViewModel.FocusOffline) offlineStop.enter()
        else if (move === MovieDetailScreenViewModel.FocusTrailer) trailerButton.forceActiveFocus()
        else if (move === MovieDetailScreenViewModel.FocusResume) resumeButton.forceActiveFocus()
        else if (move === MovieDetailScreenViewModel.ScrollDown)
            scrollTo(sketch.vm.scrollDownTarget(contentY, screenHeight, maxExtent), 280, Easing.OutQuad)
        else if (move === MovieDetailScreenViewModel.ScrollToTop) scrollTo(0, 320, Easing.OutCubic)
    }
    function scrollTo(offset, duration, curve) {
        scroll.stop()
        scroll.to = offset
        scroll.duration = duration
        scroll.easing.type = curve
        scroll.start()
    }
    function reveal(item) {
        const y = item.mapToItem(body, 0, 0).y
        if (y >= contentY && y + item.height <= contentY + height) return
        scrollTo(sketch.vm.scrollIntoViewTarget(y, height, maxExtent), 200, Easing.OutQuad)
    }
    NumberAnimation { id: scroll; target: sketch; property: "contentY" }

    Item {
        id: body
        width: sketch.width
        height: column.height + 9.6 + 32
        Column {
            id: column
            x: 17.28
            y: 9.6
            width: body.width - 2 * 17.28
            Text {
                objectName: "movieNotice"
                visible: sketch.vm.notice.length > 0
                width: parent.width
                text: sketch.vm.notice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: AppTheme.palette.textSecondary
                bottomPadding: 5.76
            }
            Row {
                spacing: 18
                Column {
                    id: left
                    width: 204
                    spacing: 0
                    Rectangle {
                        objectName: "moviePoster"
                        width: 204
                        height: 306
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
                        TvPicture {
                            id: poster
                            anchors.fill: parent
                            address: sketch.vm.poster
                        }
                    }
                    Item { width: 1; height: 9.6 }
                    TvVodDetailButton {
                        id: playButton
                        objectName: "movie_play"
                        width: left.width
                        focus: true
                        label: AppStrings.movieDetailPlay
                        icon: "▶"
                        primary: true
                        action: function() { sketch.vm.play() }
                        onArrowed: (down) => sketch.arrow(MovieDetailScreenViewModel.Play, down)
                        onActiveFocusChanged: if (activeFocus) sketch.reveal(playButton)
                    }
                    Item { width: 1; height: 7.68; visible: trailerButton.visible }
                    TvVodDetailButton {
                        id: trailerButton
                        objectName: "movie_trailer"
                        visible: sketch.vm.hasTrailer
                        width: left.width
                        label: AppStrings.seriesTrailer
                        icon: "▷"
                        action: function() { sketch.vm.openTrailer(true, trailerButton) }
                        onArrowed: (down) => sketch.arrow(MovieDetailScreenViewModel.Trailer, down)
                        onActiveFocusChanged: if (activeFocus) sketch.reveal(trailerButton)
                    }
                    Item { width: 1; height: 7.68; visible: resumeButton.visible }
                    TvVodDetailButton {
                        id: resumeButton
                        objectName: "movie_continue"
                        visible: sketch.vm.hasResume
                        width: left.width
                        label: sketch.vm.resumeLabel
                        icon: "↻"
                        action: function() { sketch.vm.resume() }
                        onArrowed: (down) => sketch.arrow(MovieDetailScreenViewModel.Resume, down)
                        onActiveFocusChanged: if (activeFocus) sketch.reveal(resumeButton)
                    }
                    Item { width: 1; height: 7.68; visible: offlineAction.present }
                    // The save-offline control's own arrows move between its buttons; those
                    // that leave its top or bottom come back to the stack's table.
                    TvTraversalRoot {
                        id: offlineStop
                        width: left.width
                        height: offlineAction.height
                        Keys.priority: Keys.AfterItem
                        Keys.onPressed: (event) => {
                            if (event.key !== Qt.Key_Up && event.key !== Qt.Key_Down) return
                            event.accepted = true
                            if (!event.isAutoRepeat) sketch.arrow(MovieDetailScreenViewModel.Offline, event.key === Qt.Key_Down)
                        }
                        OfflinePieceSlot {
                            id: offlineAction
                            objectName: "movieOfflineAction"
                            width: left.width
                            services: sketch.vm.services
                            piece: "OfflineDownloadAction"
                            properties: ({ stream: sketch.vm.offlineTitle, playOfflineCallback: () => sketch.vm.play() })
                            onActiveFocusChanged: if (activeFocus) sketch.reveal(offlineAction)
                        }
                    }
                }
                Column {
                    id: right
                    objectName: "movieRightColumn"
                    width: column.width - left.width - 18
                    height: Math.max(implicitHeight, sketch.vm.rightColumnMinHeight)
                    Text {
                        objectName: "movieTitle"
                        width: parent.width
                        text: TvDisplayName.line(sketch.vm.title)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Math.round(16 * 0.96)
                        font.weight: Font.Bold
                        color: AppTheme.palette.textPrimary
                    }
                    Item { width: 1; height: 9.6 }
                    ContentDetailMeta {
                        width: parent.width
                        compact: true
                        rating: sketch.vm.rating
                        year: sketch.vm.year
                        duration: sketch.vm.duration
                        genre: sketch.vm.genre
                        source: sketch.vm.metadataSource
                        languageLabel: sketch.vm.metadataLanguage
                    }
                    Column {
                        visible: sketch.vm.plot.length > 0
                        width: parent.width
                        Item { width: 1; height: 13.44 }
                        Text { text: AppStrings.seriesDescription; textFormat: Text.PlainText; font.pixelSize: 16; font.weight: Font.DemiBold; color: AppTheme.palette.textPrimary }
                        Item { width: 1; height: 7.68 }
                        Text {
                            objectName: "moviePlot"
                            width: parent.width
                            text: sketch.vm.plot
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 13
                            lineHeight: 1.42
                            color: AppTheme.palette.textSecondary
                        }
                    }
                    Column {
                        visible: sketch.vm.cast.length > 0
                        width: parent.width
                        Item { width: 1; height: 13.44 }
                        Text { text: AppStrings.seriesCast; textFormat: Text.PlainText; font.pixelSize: 16; font.weight: Font.DemiBold; color: AppTheme.palette.textPrimary }
                        Item { width: 1; height: 7.68 }
                        Text {
                            width: parent.width
                            text: sketch.vm.cast
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 13
                            lineHeight: 1.42
                            color: AppTheme.palette.textSecondary
                        }
                    }
                }
            }
        }
    }
}
