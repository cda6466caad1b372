import QtQuick
import QtQuick.Controls
import Tarvio.Vod
import Tarvio.Ui

// The bar at the foot of the movie player: the seek slider in its focus holder, then -10s,
// play/pause, +10s, the next episode, the information text and the speed. Every value comes
// from the bar's state; the arrows that seek are the screen's, whichever control has focus.
Rectangle {
    id: root
    property VodControlsState bar
    // The play/pause button, for the screen's focus steps.
    readonly property Item playPause: playButton

    implicitHeight: column.implicitHeight + 24
    color: FixedColors.shade(0.6)

    FocusScope {
        id: scope
        objectName: "vodControls"
        anchors.fill: parent
        focus: true

        Column {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 12
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            spacing: 8

            TvFocusable {
                id: seekHolder
                objectName: "vodSeekBar"
                width: column.width
                height: 24
                subtleRing: true
                subtleRadius: 6
                KeyNavigation.down: playButton
                onPressed: if (root.bar) root.bar.togglePlayPause()

                Slider {
                    id: slider
                    objectName: "vodSlider"
                    anchors.fill: parent
                    padding: 0
                    leftPadding: 7
                    rightPadding: 7
                    focusPolicy: Qt.NoFocus
                    from: 0
                    to: root.bar ? root.bar.sliderMaximum : 1
                    value: root.bar ? root.bar.sliderValue : 0
                    onMoved: if (root.bar) root.bar.seekToValue(value)
                    background: Rectangle {
                        x: slider.leftPadding
                        y: slider.topPadding + slider.availableHeight / 2 - height / 2
                        width: slider.availableWidth
                        height: 4
                        radius: 2
                        color: FixedColors.light(0.25)
                        Rectangle {
                            width: slider.visualPosition * parent.width
                            height: parent.height
                            radius: 2
                            color: FixedColors.info
                        }
                    }
                    handle: Rectangle {
                        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                        y: slider.topPadding + slider.availableHeight / 2 - height / 2
                        width: 14
                        height: 14
                        radius: 7
                        color: FixedColors.infoText
                    }
                }
            }

            Item {
                width: column.width
                height: 40

                Row {
                    id: buttons
                    spacing: 8
                    anchors.verticalCenter: parent.verticalCenter

                    // Pointer only: no keyboard focus.
                    Rectangle {
                        objectName: "vodBack10"
                        width: back10.implicitWidth + 20
                        height: 36
                        radius: 8
                        color: back10Area.containsMouse ? FixedColors.light(0.12) : "transparent"
                        Text {
                            id: back10
                            anchors.centerIn: parent
                            text: "-10s"
                            textFormat: Text.PlainText
                            color: FixedColors.onPicture
                            font.pixelSize: 13
                        }
                        MouseArea {
                            id: back10Area
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: if (root.bar) root.bar.seekRelative(-10)
                        }
                    }
                    TvFocusable {
                        id: playButton
                        objectName: "vodPlayPause"
                        width: 44
                        height: 36
                        autofocus: true
                        focus: true
                        subtleRing: true
                        subtleRadius: 8
                        KeyNavigation.up: seekHolder
                        KeyNavigation.tab: nextButton.visible ? nextButton : speedButton
                        onPressed: if (root.bar) root.bar.togglePlayPause()
                        TvLineIcon {
                            anchors.centerIn: parent
                            kind: root.bar && root.bar.playing ? "pause" : "play"
                            color: FixedColors.onPicture
                        }
                    }
                    Rectangle {
                        objectName: "vodForward10"
                        width: forward10.implicitWidth + 20
                        height: 36
                        radius: 8
                        color: forward10Area.containsMouse ? FixedColors.light(0.12) : "transparent"
                        Text {
                            id: forward10
                            anchors.centerIn: parent
                            text: "+10s"
                            textFormat: Text.PlainText
                            color: FixedColors.onPicture
                            font.pixelSize: 13
                        }
                        MouseArea {
                            id: forward10Area
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: if (root.bar) root.bar.seekRelative(10)
                        }
                    }
                    TvFocusable {
                        id: nextButton
                        objectName: "vodNextEpisode"
                        visible: root.bar !== null && root.bar.nextEpisodeShown
                        width: nextText.implicitWidth + 20
                        height: 36
                        subtleRing: true
                        subtleRadius: 8
                        KeyNavigation.up: seekHolder
                        KeyNavigation.tab: speedButton
                        onPressed: if (root.bar) root.bar.nextEpisode()
                        Text {
                            id: nextText
                            anchors.centerIn: parent
                            text: "Episod următor"
                            textFormat: Text.PlainText
                            color: FixedColors.onPicture
                            font.pixelSize: 13
                        }
                    }
                }
                Text {
                    objectName: "vodInfoText"
                    anchors.left: buttons.right
                    anchors.leftMargin: 16
                    anchors.right: speedButton.left
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignRight
                    text: root.bar ? root.bar.infoText : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: FixedColors.light(0.85)
                    font.pixelSize: 13
                }
                TvFocusable {
                    id: speedButton
                    objectName: "vodSpeed"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: speedText.implicitWidth + 20
                    height: 36
                    subtleRing: true
                    subtleRadius: 8
                    KeyNavigation.up: seekHolder
                    onPressed: if (root.bar) root.bar.changeSpeed()
                    Text {
                        id: speedText
                        anchors.centerIn: parent
                        text: root.bar ? root.bar.speedText : "1.0x"
                        textFormat: Text.PlainText
                        color: FixedColors.onPicture
                        font.pixelSize: 13
                    }
                }
            }
        }
    }
}
