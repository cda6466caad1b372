import QtQuick
import QtQuick.Controls
import Tarvio.Live
import Tarvio.Ui

// The catch-up strip at the foot of the player: the programme, then (with a known length) the
// seek slider, play/pause, the 10-second steps and the time. Every value comes from the bar.
Rectangle {
    id: root
    property CatchupControlsBarState bar

    implicitHeight: column.implicitHeight + 24
    color: FixedColors.shade(0.54)

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        spacing: 8

        Item {
            width: column.width
            height: Math.max(titles.implicitHeight, badge.height, 24)
            TvLineIcon {
                id: replayIcon
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                kind: "replay"
                size: 22
                color: FixedColors.infoText
            }
            Column {
                id: titles
                anchors.left: replayIcon.right
                anchors.leftMargin: 12
                anchors.right: badge.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "catchupBarTitle"
                    width: parent.width
                    text: root.bar ? root.bar.title : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: FixedColors.onPicture
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "catchupBarSubtitle"
                    width: parent.width
                    visible: text.length > 0
                    text: root.bar ? root.bar.subtitle : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: FixedColors.light(0.7)
                    font.pixelSize: 11
                }
            }
            Rectangle {
                id: badge
                objectName: "catchupBarBadge"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: badgeText.implicitWidth + 12
                height: badgeText.implicitHeight + 6
                radius: 4
                color: "transparent"
                border.width: 1
                border.color: FixedColors.redAccent
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: "PLAYBACK"
                    textFormat: Text.PlainText
                    color: FixedColors.redAccent
                    font.pixelSize: 10
                    font.weight: Font.Bold
                }
            }
        }

        Slider {
            id: slider
            objectName: "catchupBarSlider"
            width: column.width
            height: 20
            padding: 0
            leftPadding: 7
            rightPadding: 7
            visible: root.bar !== null && root.bar.hasTotal
            focusPolicy: Qt.NoFocus
            from: 0
            to: root.bar ? root.bar.sliderMaximum : 1
            value: root.bar ? root.bar.sliderValue : 0
            stepSize: 1000
            onMoved: if (root.bar) root.bar.dragTo(value)
            onPressedChanged: {
                if (!root.bar) return
                if (pressed) root.bar.dragTo(value)
                else root.bar.dragEnded(value)
            }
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

        Item {
            width: column.width
            height: buttons.implicitHeight
            visible: slider.visible

            Row {
                id: buttons
                spacing: 8
                TvFocusable {
                    id: playButton
                    objectName: "catchupBarPlayPause"
                    width: 40
                    height: 36
                    subtleRing: true
                    subtleRadius: 8
                    KeyNavigation.right: backButton
                    onPressed: if (root.bar) root.bar.togglePlayPause()
                    TvLineIcon {
                        anchors.centerIn: parent
                        kind: root.bar && root.bar.playing ? "pause" : "play"
                        color: FixedColors.onPicture
                    }
                }
                TvFocusable {
                    id: backButton
                    objectName: "catchupBarBack10"
                    width: back10.implicitWidth + 20
                    height: 36
                    subtleRing: true
                    subtleRadius: 8
                    KeyNavigation.left: playButton
                    KeyNavigation.right: forwardButton
                    onPressed: if (root.bar) root.bar.stepBack()
                    Text {
                        id: back10
                        anchors.centerIn: parent
                        text: "-10s"
                        textFormat: Text.PlainText
                        color: FixedColors.onPicture
                        font.pixelSize: 13
                    }
                }
                TvFocusable {
                    id: forwardButton
                    objectName: "catchupBarForward10"
                    width: forward10.implicitWidth + 20
                    height: 36
                    subtleRing: true
                    subtleRadius: 8
                    KeyNavigation.left: backButton
                    onPressed: if (root.bar) root.bar.stepForward()
                    Text {
                        id: forward10
                        anchors.centerIn: parent
                        text: "+10s"
                        textFormat: Text.PlainText
                        color: FixedColors.onPicture
                        font.pixelSize: 13
                    }
                }
            }
            Text {
                objectName: "catchupBarTime"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.bar ? root.bar.timeText : ""
                textFormat: Text.PlainText
                color: FixedColors.light(0.85)
                font.pixelSize: 13
                font.family: "monospace"
            }
        }
    }
}
