import QtQuick
import Tarvio.Frame
import Tarvio.Playback.Surfaces
import Tarvio.Vod
import Tarvio.Ui

// The full-screen movie and episode player: black until ready, then the picture (or the
// audio-only mark), the spinner while loading, the error text, the auto-next card while it
// counts down, and while the overlay shows the title strip and the controls bar.
FocusScope {
    id: root
    // The program's services, for the view model made here.
    property ServiceScope services

    readonly property VodPlayerScreenViewModel screenState: playerState
    readonly property bool controlsShown: playerState.controlsShown && playerState.ready

    VodPlayerScreenViewModel {
        id: playerState
        services: root.services
        onFocusControlsRequested: {
            if (!controlsBar.visible) return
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

    Rectangle {
        anchors.fill: parent
        color: FixedColors.picture

        // Not a focus scope: focused itself, it holds the keys while the overlay is hidden.
        Item {
            id: keyNode
            objectName: playerState.rootFocusLabel
            anchors.fill: parent
            focus: true
            Keys.onPressed: (event) => event.accepted = playerState.handleKey(event.key, event.modifiers)

            MouseArea {
                anchors.fill: parent
                onClicked: playerState.revealOverlay()
            }

            // The picture: bound while the title still loads, since libmpv decodes nothing
            // before a surface is bound; a new surface for every new player.
            Repeater {
                model: playerState.videoSource && !playerState.audioOnly ? [playerState.videoKey] : []
                AspectRatioVideoLayout {
                    objectName: "vodVideo"
                    width: keyNode.width
                    height: keyNode.height
                    source: playerState.videoSource
                    deviceKnown: true
                }
            }

            TvLineIcon {
                objectName: "vodAudioOnly"
                anchors.centerIn: parent
                visible: playerState.videoState === VodPlayerScreenViewModel.AudioOnly
                kind: "radio"
                size: 96
                color: FixedColors.light(0.7)
            }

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
                objectName: "vodError"
                anchors.centerIn: parent
                width: parent.width * 0.8
                visible: playerState.videoState === VodPlayerScreenViewModel.Error
                text: playerState.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: FixedColors.light(0.7)
                font.pixelSize: 16
            }

            // The overlay: the title strip and, once ready, the controls bar.
            Item {
                objectName: "vodOverlay"
                anchors.fill: parent
                visible: playerState.controlsShown

                Rectangle {
                    id: titleStrip
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    height: 64
                    color: FixedColors.shade(0.5)
                    Item {
                        id: backArrow
                        objectName: "vodBackArrow"
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 40
                        height: 40
                        Text {
                            anchors.centerIn: parent
                            text: "\u2190"
                            textFormat: Text.PlainText
                            color: FixedColors.onPicture
                            font.pixelSize: 24
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: playerState.exit()
                        }
                    }
                    Text {
                        objectName: "vodTitle"
                        anchors.left: backArrow.right
                        anchors.leftMargin: 12
                        anchors.right: parent.right
                        anchors.rightMargin: 24
                        anchors.verticalCenter: parent.verticalCenter
                        text: playerState.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: FixedColors.onPicture
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                    }
                }

                Rectangle {
                    objectName: "vodNextEpisodeButton"
                    anchors.right: parent.right
                    anchors.bottom: controlsBar.top
                    anchors.margins: 24
                    visible: playerState.nextEpisodeButtonShown
                    width: nextLabel.implicitWidth + 32
                    height: nextLabel.implicitHeight + 32
                    radius: 8
                    color: FixedColors.onPicture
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
                    MouseArea {
                        anchors.fill: parent
                        onClicked: playerState.playNext()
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

            // The auto-next card.
            Rectangle {
                id: countdownCard
                objectName: "vodCountdown"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 32
                visible: playerState.countdownActive
                width: cardColumn.implicitWidth + 40
                height: cardColumn.implicitHeight + 32
                radius: 12
                color: FixedColors.shade(0.78)
                border.width: 1
                border.color: FixedColors.light(0.2)

                Column {
                    id: cardColumn
                    anchors.centerIn: parent
                    spacing: 14
                    Text {
                        objectName: "vodCountdownText"
                        text: "Episod următor în " + playerState.countdownSeconds + " s"
                        textFormat: Text.PlainText
                        color: FixedColors.onPicture
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                    }
                    Row {
                        spacing: 12
                        TvFocusable {
                            id: cancelButton
                            objectName: "vodAutoNextCancel"
                            width: cancelText.implicitWidth + 28
                            height: 40
                            subtleRing: true
                            subtleRadius: 8
                            KeyNavigation.right: playNow
                            onPressed: playerState.cancelAutoNext()
                            Rectangle {
                                anchors.fill: parent
                                radius: 8
                                color: FixedColors.light(0.12)
                            }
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
                            onPressed: playerState.playNext()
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

            MobileLandscapeBrowsePanel {
                anchors.fill: parent
                visible: playerState.landscapeBrowseOpen
                panel: playerState.landscapePanel
            }
        }
    }
}
