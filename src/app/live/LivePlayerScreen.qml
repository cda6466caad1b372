import QtQuick
import Tarvio.Frame
import Tarvio.Playback.Surfaces
import Tarvio.Shell
import Tarvio.Live
import Tarvio.Ui

// The full-screen live player: the desktop keys around the player area, then its layers from
// the bottom: black, the picture or the sound-only symbol (or the spinner until the first start,
// or the error), the compact gestures, the overlay (title row, programme on air, guide bar, typed
// number), the compact back button, the media diagnostics, the panels and the catch-up bar;
// above them the sheets, the messages and the catch-up questions.
FocusScope {
    id: root
    // The program's services, for the view models made here.
    property ServiceScope services

    readonly property LivePlayerScreenViewModel screenState: playerState

    LivePlayerScreenViewModel {
        id: playerState
        services: root.services
        onFocusKeysRequested: keys.forceActiveFocus()
    }

    Component.onCompleted: playerState.start()
    onWidthChanged: playerState.windowChanged(width, height)
    onHeightChanged: playerState.windowChanged(width, height)

    DesktopKeyboardShell {
        id: shell
        anchors.fill: parent
        focus: true
        nextChannelEnabled: playerState.hasController
        previousChannelEnabled: playerState.hasController
        onBackRequested: playerState.shellBack()
        onFullscreenToggled: {
            const w = root.Window.window
            if (w) w.visibility = w.visibility === Window.FullScreen ? Window.Windowed : Window.FullScreen
        }
        onNextChannel: playerState.shellNextChannel()
        onPreviousChannel: playerState.shellPreviousChannel()
        onDigitEntered: (digit) => playerState.shellDigit(digit)
        onChannelListRequested: playerState.shellSearch()

        // The Left arrow the player area left over.
        FocusScope {
            anchors.fill: parent
            focus: true
            Keys.onLeftPressed: (event) => {
                playerState.leftArrowShortcut()
                event.accepted = true
            }

            Rectangle {
                anchors.fill: parent
                color: FixedColors.picture

                Item {
                    id: keys
                    objectName: playerState.keysFocusLabel
                    anchors.fill: parent
                    focus: playerState.keysTakeInitialFocus
                    Keys.onPressed: (event) => event.accepted = playerState.keyEvent(true, event.key, event.modifiers, event.isAutoRepeat)
                    Keys.onReleased: (event) => event.accepted = playerState.keyEvent(false, event.key, event.modifiers, event.isAutoRepeat)

                    MouseArea {
                        id: pointer
                        anchors.fill: parent
                        property real pressX: 0
                        property real pressTime: 0
                        onClicked: playerState.videoClicked()
                        onDoubleClicked: (mouse) => playerState.videoDoubleClicked(mouse.x, width)
                        onPressed: (mouse) => { pressX = mouse.x; pressTime = Date.now() }
                        onReleased: (mouse) => {
                            const seconds = Math.max(0.001, (Date.now() - pressTime) / 1000)
                            if (Math.abs(mouse.x - pressX) > 24) playerState.videoDragEnded((mouse.x - pressX) / seconds)
                        }
                    }

                    // Layer 2: the picture, a new surface for every new player, channel, start
                    // or mode. Bound while the channel still loads (libmpv decodes no picture
                    // before a surface is bound), covered until it is ready.
                    Repeater {
                        model: playerState.surfaceBound ? [playerState.videoKey] : []
                        AspectRatioVideoLayout {
                            objectName: "liveVideo"
                            width: keys.width
                            height: keys.height
                            source: playerState.videoSource
                            aspectRatioMode: playerState.aspectRatioMode
                            deviceKnown: true
                        }
                    }

                    Rectangle {
                        objectName: "livePictureCover"
                        anchors.fill: parent
                        visible: playerState.surfaceBound && playerState.videoState !== LivePlayerScreenViewModel.Video
                        color: FixedColors.picture
                    }
                    // The brightness the gesture set dims the picture.
                    Rectangle {
                        objectName: "liveBrightnessDim"
                        anchors.fill: parent
                        visible: opacity > 0
                        opacity: 1 - playerState.gestureLayer.brightness
                        color: FixedColors.picture
                    }
                    Text {
                        objectName: "liveAudioOnly"
                        anchors.centerIn: parent
                        visible: playerState.videoState === LivePlayerScreenViewModel.AudioOnly
                        text: "♫"
                        textFormat: Text.PlainText
                        font.pixelSize: 72
                        color: FixedColors.light(0.54)
                    }

                    Item {
                        id: spinner
                        objectName: "liveSpinner"
                        anchors.centerIn: parent
                        width: 48
                        height: 48
                        visible: playerState.videoState === LivePlayerScreenViewModel.Spinner
                        Repeater {
                            model: 8
                            Rectangle {
                                required property int index
                                x: spinner.width / 2 - 3 + Math.cos(index * Math.PI / 4) * 18
                                y: spinner.height / 2 - 3 + Math.sin(index * Math.PI / 4) * 18
                                width: 6
                                height: 6
                                radius: 3
                                color: FixedColors.onPicture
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
                        objectName: "liveError"
                        anchors.centerIn: parent
                        width: parent.width * 0.8
                        // The failed replay's own overlay tells it instead.
                        visible: playerState.videoState === LivePlayerScreenViewModel.Error && !playerState.catchupErrorShown
                        text: playerState.errorText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        color: FixedColors.light(0.7)
                        font.pixelSize: 16
                    }

                    // Compact, the overlay hidden: taps and the brightness drag.
                    MobileFullscreenGestureLayer {
                        objectName: "liveGestureLayer"
                        anchors.fill: parent
                        gestures: playerState.gestureLayer
                    }
                    // Compact landscape: a pull down from the top opens the quick list. Above
                    // the gesture layer, which has the presses below the top band.
                    MobileLandscapePullReveal {
                        objectName: "livePullReveal"
                        anchors.fill: parent
                        active: playerState.pullRevealEnabled
                        onRevealed: playerState.channelListButton()
                    }

                    // Layer 3, the information overlay: the title strip and the typed number.
                    Item {
                        objectName: "liveOverlay"
                        anchors.fill: parent
                        visible: playerState.overlayVisible

                        Rectangle {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            height: 64
                            gradient: Gradient {
                                GradientStop { position: 0; color: FixedColors.shade(0.75) }
                                GradientStop { position: 1; color: "transparent" }
                            }
                            // The title row: back, the title, then the buttons.
                            Row {
                                id: titleRow
                                objectName: "liveTitleRow"
                                anchors.fill: parent
                                anchors.leftMargin: 12
                                anchors.rightMargin: 16
                                spacing: 4
                                readonly property real buttonsWidth: buttons.width

                                PlayerTitleButton {
                                    objectName: "liveTitleBack"
                                    anchors.verticalCenter: parent.verticalCenter
                                    mark: "←"
                                    onActivated: playerState.backButton()
                                }
                                Text {
                                    objectName: "liveOverlayTitle"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: Math.max(0, titleRow.width - titleRow.buttonsWidth - 48)
                                    leftPadding: 8
                                    text: playerState.overlayTitle
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    color: FixedColors.onPicture
                                    font.pixelSize: 18
                                    font.weight: Font.DemiBold
                                }
                                Row {
                                    id: buttons
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 2
                                    PlayerTitleButton {
                                        objectName: "liveGuideButton"
                                        mark: "▦"
                                        tooltip: "EPG"
                                        enabled: playerState.guideEnabled
                                        onActivated: playerState.guideButton()
                                    }
                                    PlayerTitleButton {
                                        objectName: "liveAudioOnlyButton"
                                        mark: "♪"
                                        crossed: !playerState.audioOnly
                                        tooltip: "Audio Only"
                                        onActivated: playerState.toggleAudioOnly()
                                    }
                                    PlayerTitleButton {
                                        objectName: "liveChannelListButton"
                                        visible: playerState.channelCount > 1
                                        mark: "☰"
                                        tooltip: "Lista canale"
                                        onActivated: playerState.channelListButton()
                                    }
                                    PlayerTitleButton {
                                        objectName: "livePreviousButton"
                                        visible: playerState.channelCount > 1
                                        mark: "⏮"
                                        tooltip: "Canal anterior"
                                        onActivated: playerState.previousButton()
                                    }
                                    PlayerTitleButton {
                                        objectName: "liveNextButton"
                                        visible: playerState.channelCount > 1
                                        mark: "⏭"
                                        tooltip: "Canal următor"
                                        onActivated: playerState.nextButton()
                                    }
                                    PlayerTitleButton {
                                        objectName: "liveOptionsButton"
                                        mark: "⚙"
                                        tooltip: "Opțiuni / calitate"
                                        onActivated: playerState.showPlayerOptions()
                                    }
                                    PlayerAspectRatioButton {
                                        id: aspectButton
                                        objectName: "liveAspectRatioButton"
                                        services: root.services
                                        iconColor: FixedColors.light(0.7)
                                        host: playerState.sheetHost
                                        onFormatChanged: playerState.redraw()
                                    }
                                }
                            }
                        }
                    }

                    // At the foot, in live mode: the programme on air at level 2, then the
                    // guide bar.
                    Column {
                        id: guideStack
                        objectName: "liveGuideStack"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        visible: playerState.epgBarVisible

                        PlayerNowProgramDetails {
                            objectName: "liveNowDetails"
                            width: guideStack.width
                            bar: playerState.epgBar
                            visible: playerState.nowDetailsVisible
                        }
                        PlayerEpgBar {
                            objectName: "liveEpgBar"
                            width: guideStack.width
                            height: implicitHeight
                            bar: playerState.epgBar
                        }
                    }

                    // Layer 4, compact only: the round back button while the overlay is hidden.
                    PlayerTitleButton {
                        objectName: "liveCompactBack"
                        x: 4
                        y: 4
                        visible: playerState.compactBackVisible
                        mark: "←"
                        tooltip: "Înapoi"
                        markColor: FixedColors.onPicture
                        Rectangle {
                            anchors.fill: parent
                            z: -1
                            radius: width / 2
                            color: FixedColors.shade(0.54)
                        }
                        onActivated: playerState.backButton()
                    }

                    // Layer 5: the media diagnostics once the player is initialised.
                    PlayerInfoOverlay {
                        objectName: "livePlayerInfo"
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.topMargin: 90
                        anchors.rightMargin: 10
                        height: implicitHeight
                        visible: playerState.statsVisible
                        lines: playerState.statsLines
                        estimatedMark: playerState.statsEstimatedMark
                    }

                    Text {
                        objectName: "liveNumericEntry"
                        anchors.left: parent.left
                        anchors.bottom: guideStack.visible ? guideStack.top : parent.bottom
                        anchors.margins: 24
                        visible: playerState.numericText.length > 0
                        text: playerState.numericText
                        textFormat: Text.PlainText
                        color: FixedColors.light(0.7)
                        font.family: "monospace"
                        font.pixelSize: 12
                    }

                    // Catch-up bar and questions: the bar across the foot while in catch-up.
                    CatchupControlsBar {
                        objectName: "liveCatchupBar"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: implicitHeight
                        visible: playerState.catchupBarShown
                        bar: playerState.catchupBar
                    }

                    // Quick channel list: over the picture inside the player's keys, so the keys
                    // it leaves reach the player; one panel per category.
                    Loader {
                        objectName: "livePlayerQuickList"
                        anchors.fill: parent
                        z: 5
                        active: playerState.quickListPanel !== null
                        focus: active
                        sourceComponent: PlayerQuickListOverlay {
                            objectName: playerState.quickListKey
                            focus: true
                            panel: playerState.quickListPanel
                        }
                    }
                }
            }
        }
    }

    // Guide and archive panel: over the player area while it shows, in a focus scope that
    // takes the focus; one panel per channel.
    Loader {
        objectName: "livePlayerArchivePanel"
        anchors.fill: parent
        z: 6
        active: playerState.archivePanel !== null
        focus: active
        sourceComponent: FocusScope {
            objectName: playerState.archivePanelKey
            focus: true
            Component.onCompleted: forceActiveFocus()
            PlayerArchiveEpgOverlay {
                focus: true
                panel: playerState.archivePanel
            }
        }
    }

    // Sheets over the player, each closed by its own handle; Back closes the top one.
    TvSheetLayer {
        objectName: "livePlayerSheets"
        anchors.fill: parent
        z: 10
        host: playerState.sheetHost
    }

    // The options menu's short messages, above the sheets; they take no focus.
    TvSnackBar {
        objectName: "livePlayerSnack"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        z: 15
        bar: playerState.snackBar
    }

    // Catch-up bar and questions: the failed replay above the player, the stop question above
    // everything.
    CatchupPlaybackErrorOverlay {
        objectName: "liveCatchupError"
        anchors.fill: parent
        z: 20
        visible: playerState.catchupErrorShown && playerState.hasController
        focus: visible
        overlay: playerState.catchupError
    }
    CatchupStopConfirmOverlay {
        objectName: "liveCatchupStopConfirm"
        anchors.fill: parent
        z: 30
        visible: playerState.catchupStopConfirmVisible
        focus: visible
        question: playerState.catchupStopConfirm
    }
}
