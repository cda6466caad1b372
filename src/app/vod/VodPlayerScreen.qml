import QtQuick
import Tarvio.Frame
import Tarvio.Live
import Tarvio.Playback.Surfaces
import Tarvio.Vod
import Tarvio.Ui

// The full-screen movie and episode player, its layers from the bottom: the picture (or the
// audio-only equaliser), the spinner or the error, the next-episode prompt, the overlay (the top
// row, skip intro, the controls, "Next Episode"), the route badge, the landscape play list and
// the quick list; the options sheets above them all.
FocusScope {
    id: root
    // The program's services, for the view model made here.
    property ServiceScope services

    readonly property VodPlayerScreenViewModel screenState: playerState
    readonly property bool controlsShown: playerState.controlsShown && playerState.ready

    VodPlayerScreenViewModel {
        id: playerState
        services: root.services
        viewWidth: root.width
        viewHeight: root.height
        controlsHaveFocus: overlay.activeFocus
        onFocusControlsRequested: {
            if (!controlsBar.visible) {
                backArrow.forceActiveFocus()
                return
            }
            if (controlsBar.playPause.visible && controlsBar.playPause.enabled) controlsBar.playPause.forceActiveFocus()
            else controlsBar.forceActiveFocus()
        }
        onFocusAutoNextRequested: playNow.forceActiveFocus()
    }

    Component.onCompleted: playerState.start()
    // Hidden controls hand the keys back to the screen's own node; shown again after the
    // countdown, they take them.
    onControlsShownChanged: {
        if (!controlsShown) {
            if (!playerState.countdownActive) keyNode.forceActiveFocus()
        } else if (controlsBar.playPause.visible) {
            controlsBar.playPause.forceActiveFocus()
        }
    }

    // Left, Right and the media seek keys: as press, repeat or release through the screen's key
    // layer, whichever control has the focus.
    function isSeekKey(key) {
        return key === Qt.Key_Left || key === Qt.Key_Right || key === Qt.Key_AudioRewind
            || key === Qt.Key_AudioForward
    }

    Rectangle {
        anchors.fill: parent
        color: FixedColors.picture

        // Not a focus scope: focused itself, it holds the keys while the overlay is hidden.
        Item {
            id: keyNode
            objectName: playerState.rootFocusLabel
            anchors.fill: parent
            focus: true
            Keys.onPressed: (event) => event.accepted = playerState.keyEvent(true, event.key, event.modifiers, event.isAutoRepeat)
            Keys.onReleased: (event) => event.accepted = playerState.keyEvent(false, event.key, event.modifiers, event.isAutoRepeat)

            // A tap anywhere shows the overlay; compact, a horizontal swipe plays the neighbour.
            MouseArea {
                anchors.fill: parent
                onClicked: playerState.revealOverlay()
            }
            DragHandler {
                target: null
                enabled: playerState.swipeEnabled
                yAxis.enabled: false
                onActiveChanged: if (!active) playerState.swipeEnded(centroid.velocity.x)
            }

            // 1. The picture: bound while the title still loads, since libmpv decodes nothing
            // before a surface is bound; a new surface for every new player.
            Repeater {
                model: playerState.videoSource && !playerState.audioOnly ? [playerState.videoKey] : []
                AspectRatioVideoLayout {
                    objectName: "vodVideo"
                    width: keyNode.width
                    height: keyNode.height
                    source: playerState.videoSource
                    deviceKnown: true
                    restartsStalledVideo: true
                    outputWidth: 1280
                    outputHeight: 720
                }
            }

            // Audio only: an equaliser on black.
            Item {
                id: equaliser
                objectName: "vodAudioOnly"
                anchors.centerIn: parent
                width: 72
                height: 72
                visible: playerState.videoState === VodPlayerScreenViewModel.AudioOnly
                Repeater {
                    model: [0.45, 0.8, 1.0, 0.65, 0.35]
                    Rectangle {
                        required property int index
                        required property real modelData
                        x: 4 + index * 14
                        y: equaliser.height - height
                        width: 9
                        height: equaliser.height * modelData
                        radius: 2
                        color: FixedColors.light(0.54)
                    }
                }
            }

            // 2. The spinner or the error.
            Item {
                id: spinner
                objectName: "vodSpinner"
                anchors.centerIn: parent
                width: 48
                height: 48
                visible: playerState.videoState === VodPlayerScreenViewModel.Spinner
                Repeater {
                    model: 8
                    Rectangle {
                        required property int index
                        x: spinner.width / 2 - 3 + Math.cos(index * Math.PI / 4) * 18
                        y: spinner.height / 2 - 3 + Math.sin(index * Math.PI / 4) * 18
                        width: 6
                        height: 6
                        radius: 3
                        color: FixedColors.light(0.7)
                        opacity: 0.2 + 0.8 * index / 8
                    }
                }
                RotationAnimation on rotation {
                    running: spinner.visible
                    from: 0
                    to: 360
                    duration: 1000
                    loops: Animation.Infinite
                }
            }

            Text {
                objectName: "vodError"
                anchors.centerIn: parent
                width: parent.width - 48
                padding: 24
                visible: playerState.videoState === VodPlayerScreenViewModel.Error
                text: playerState.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: FixedColors.light(0.7)
                font.pixelSize: 16
            }

            // Compact with the overlay hidden: taps and the brightness drag.
            MobileFullscreenGestureLayer {
                objectName: "vodGestureLayer"
                anchors.fill: parent
                gestures: playerState.gestureLayer
            }
            // Compact landscape: a pull down from the top opens the landscape play list.
            MobileLandscapePullReveal {
                objectName: "vodPullReveal"
                anchors.fill: parent
                active: playerState.pullRevealEnabled
                onRevealed: playerState.openLandscapeBrowse()
            }

            // 3. The next-episode prompt: its two buttons are their own group.
            Rectangle {
                id: countdownCard
                objectName: "vodCountdown"
                anchors.centerIn: parent
                visible: playerState.countdownActive
                width: cardColumn.implicitWidth + 40
                height: cardColumn.implicitHeight + 40
                radius: 12
                color: FixedColors.shade(0.87)

                Column {
                    id: cardColumn
                    anchors.centerIn: parent
                    spacing: 14
                    Text {
                        objectName: "vodCountdownText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Episod următor în " + playerState.countdownSeconds + " s"
                        textFormat: Text.PlainText
                        color: FixedColors.onPicture
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                    }
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 12
                        TvFocusable {
                            id: cancelButton
                            objectName: "vodAutoNextCancel"
                            width: cancelText.implicitWidth + 28
                            height: 40
                            subtleRing: true
                            subtleRadius: 8
                            KeyNavigation.right: playNow
                            KeyNavigation.tab: playNow
                            onPressed: playerState.cancelAutoNext()
                            Text {
                                id: cancelText
                                anchors.centerIn: parent
                                text: "Anulează"
                                textFormat: Text.PlainText
                                color: FixedColors.onPicture
                                font.pixelSize: 14
                            }
                        }
                        TvFocusable {
                            id: playNow
                            objectName: playerState.autoNextPlayFocusLabel
                            width: playNowText.implicitWidth + 28
                            height: 40
                            subtleRing: true
                            subtleRadius: 8
                            KeyNavigation.left: cancelButton
                            KeyNavigation.backtab: cancelButton
                            onPressed: playerState.skipCreditsNow()
                            Rectangle {
                                anchors.fill: parent
                                radius: 8
                                color: FixedColors.onPicture
                            }
                            Text {
                                id: playNowText
                                anchors.centerIn: parent
                                text: "Redă acum"
                                textFormat: Text.PlainText
                                color: FixedColors.picture
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                            }
                        }
                    }
                }
            }

            // 4. The overlay: focus moves only up and down between its rows; Left and Right
            // seek whichever control has the focus.
            FocusScope {
                id: overlay
                objectName: playerState.controlsFocusLabel
                anchors.fill: parent
                visible: playerState.controlsShown

                // Up and Down to the nearest control; the seek keys first, before any move.
                TvTraversalRoot {
                    anchors.fill: parent
                    focus: true
                    Keys.onPressed: (event) => {
                        if (root.isSeekKey(event.key)) event.accepted = playerState.keyEvent(true, event.key, event.modifiers, event.isAutoRepeat)
                    }
                    Keys.onReleased: (event) => {
                        if (root.isSeekKey(event.key)) event.accepted = playerState.keyEvent(false, event.key, event.modifiers, event.isAutoRepeat)
                    }
                    Item {
                        objectName: "vodOverlay"
                        anchors.fill: parent

                        Rectangle {
                            id: topRow
                            objectName: "vodTopRow"
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            height: 64
                            color: FixedColors.shade(0.5)

                            Row {
                                id: leftButtons
                                anchors.left: parent.left
                                anchors.leftMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 4
                                VodTopRowButton {
                                    id: backArrow
                                    objectName: "vodBackArrow"
                                    mark: "\u2190"
                                    KeyNavigation.tab: previousButton.visible ? previousButton : (nextButton.visible ? nextButton : speedButton)
                                    onPressed: playerState.exit()
                                }
                                VodTopRowButton {
                                    id: previousButton
                                    objectName: "vodPrevious"
                                    visible: playerState.canPlayPreviousItem
                                    mark: "\u23ee"
                                    tooltip: playerState.episodeSession ? "Episod anterior" : "Film anterior"
                                    KeyNavigation.tab: nextButton.visible ? nextButton : speedButton
                                    onPressed: playerState.playPreviousItemNow()
                                }
                                VodTopRowButton {
                                    id: nextButton
                                    objectName: "vodNext"
                                    visible: playerState.canPlayNextItem
                                    mark: "\u23ed"
                                    tooltip: playerState.episodeSession ? "Episod următor" : "Film următor"
                                    KeyNavigation.tab: speedButton
                                    onPressed: playerState.playNextItemNow()
                                }
                            }
                            Text {
                                objectName: "vodTitle"
                                anchors.left: leftButtons.right
                                anchors.leftMargin: 12
                                anchors.right: rightButtons.left
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                text: playerState.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: FixedColors.onPicture
                                font.pixelSize: 16
                                font.weight: Font.DemiBold
                            }
                            Row {
                                id: rightButtons
                                anchors.right: parent.right
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 4
                                VodTopRowButton {
                                    id: speedButton
                                    objectName: "vodTopSpeed"
                                    mark: playerState.speedLabel
                                    markSize: 15
                                    KeyNavigation.tab: audioOnlyButton
                                    onPressed: playerState.cycleSpeedNow()
                                }
                                VodTopRowButton {
                                    id: audioOnlyButton
                                    objectName: "vodAudioOnlyToggle"
                                    mark: "\u266b"
                                    crossed: !playerState.audioOnly
                                    tooltip: "Audio Only"
                                    KeyNavigation.tab: audioButton
                                    onPressed: playerState.toggleAudioOnly()
                                }
                                VodTopRowButton {
                                    id: audioButton
                                    objectName: "vodAudioTracks"
                                    mark: "\u266a"
                                    tooltip: "Audio"
                                    KeyNavigation.tab: subtitlesButton
                                    onPressed: playerState.showAudioTracks()
                                }
                                VodTopRowButton {
                                    id: subtitlesButton
                                    objectName: "vodSubtitles"
                                    mark: "\u25ad"
                                    tooltip: "Subtitrări"
                                    onPressed: playerState.showSubtitleTracks()
                                }
                                // Plain buttons: pointer only.
                                Item {
                                    objectName: "vodOptionsButton"
                                    width: 40
                                    height: 40
                                    Text {
                                        anchors.centerIn: parent
                                        text: "\u2699"
                                        textFormat: Text.PlainText
                                        color: FixedColors.onPicture
                                        font.pixelSize: 20
                                    }
                                    MouseArea {
                                        anchors.fill: parent
                                        onClicked: playerState.showPlayerOptions()
                                    }
                                }
                                PlayerAspectRatioButton {
                                    objectName: "vodAspectRatioButton"
                                    services: root.services
                                    host: playerState.sheetHost
                                    iconColor: FixedColors.light(0.7)
                                }
                            }
                        }

                        TvFocusable {
                            id: skipIntroButton
                            objectName: "vodSkipIntro"
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.top: topRow.bottom
                            anchors.topMargin: 12
                            visible: playerState.skipIntroShown
                            width: skipIntroText.implicitWidth + 32
                            height: 40
                            subtleRing: true
                            subtleRadius: 8
                            onPressed: playerState.skipIntroNow()
                            Rectangle {
                                anchors.fill: parent
                                radius: 8
                                color: FixedColors.light(0.24)
                            }
                            Text {
                                id: skipIntroText
                                anchors.centerIn: parent
                                text: AppStrings.skipIntro
                                textFormat: Text.PlainText
                                color: FixedColors.onPicture
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                            }
                        }

                        TvFocusable {
                            id: nextEpisodeButton
                            objectName: "vodNextEpisodeButton"
                            anchors.right: parent.right
                            anchors.bottom: controlsBar.visible ? controlsBar.top : parent.bottom
                            anchors.margins: 16
                            visible: playerState.nextEpisodeButtonShown
                            width: nextLabel.implicitWidth + 32
                            height: nextLabel.implicitHeight + 32
                            subtleRing: true
                            subtleRadius: 8
                            onPressed: playerState.skipCreditsNow()
                            Rectangle {
                                anchors.fill: parent
                                radius: 8
                                color: FixedColors.onPicture
                            }
                            Text {
                                id: nextLabel
                                anchors.centerIn: parent
                                // The same in every interface language.
                                text: "Next Episode"
                                textFormat: Text.PlainText
                                color: FixedColors.picture
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                            }
                        }

                        VodControls {
                            id: controlsBar
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            visible: playerState.ready
                            bar: playerState.controls
                        }
                    }
                }
            }

            // 5. The route badge.
            RouteIndicatorBadge {
                objectName: "vodRouteBadge"
                services: root.services
                badgeScale: 1.0
            }

            // 6. The landscape play list.
            MobileLandscapeBrowsePanel {
                anchors.fill: parent
                visible: playerState.landscapeBrowseOpen
                panel: playerState.landscapePanel
            }

            // 7. The quick list, with plain rows; it takes every key while open.
            Loader {
                id: quickList
                objectName: "vodQuickList"
                anchors.fill: parent
                active: playerState.quickListOpen
                focus: active
                sourceComponent: PlayerQuickListOverlay {
                    focus: true
                    panel: playerState.quickListPanel
                    Component.onCompleted: forceActiveFocus()
                }
            }
        }
    }

    // The options panel and the track sheets, each closed by its own handle.
    TvSheetLayer {
        objectName: "vodPlayerSheets"
        anchors.fill: parent
        z: 10
        host: playerState.sheetHost
    }
    TvSnackBar {
        objectName: "vodPlayerSnack"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        z: 15
        bar: playerState.snackBar
    }
}
