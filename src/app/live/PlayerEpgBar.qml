import QtQuick
import Tarvio.Live
import Tarvio.Ui

// The guide bar at the foot of the live player: a full-width black backdrop at the bar's
// transparency and, on it, the channel, now and next, the progress, the status chips and the
// clock. It takes no keys.
Item {
    id: root
    property PlayerEpgBarValues bar
    property real sideInset: 0
    property real bottomInset: 0
    readonly property bool compact: bar ? bar.compact : false
    implicitHeight: content.implicitHeight + 12 + (bar ? bar.bottomMargin : 0) + bottomInset

    Rectangle {
        objectName: "epgBarBackdrop"
        anchors.fill: parent
        color: FixedColors.picture
        opacity: root.bar ? root.bar.backdropOpacity : 0
    }

    component Chip: Rectangle {
        id: chip
        required property bool isRoute
        required property string label
        required property string detail
        required property bool strong
        required property color textColor
        required property color fillColor
        required property color borderColor
        objectName: isRoute ? "epgRouteChip" : "epgChip"
        height: 20
        width: chipRow.implicitWidth + 12
        radius: 4
        color: fillColor
        border.color: borderColor
        border.width: strong ? 1.5 : 1
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 4
            Rectangle {
                visible: chip.isRoute
                anchors.verticalCenter: parent.verticalCenter
                width: 15
                height: 15
                radius: 7.5
                color: "transparent"
                border.color: chip.textColor
                Text {
                    anchors.centerIn: parent
                    text: chip.label
                    textFormat: Text.PlainText
                    font.pixelSize: 9
                    font.bold: true
                    color: chip.textColor
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.isRoute ? chip.detail : chip.label
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.bold: chip.strong
                // Digits of the latency in a monospaced face; the labels in the program's own (an
                // empty family would fall back to a serif face).
                font.family: chip.isRoute ? "monospace" : Application.font.family
                color: chip.textColor
            }
        }
    }

    component ProgrammeBlock: Column {
        id: block
        property string label
        property color labelColor
        property string title
        property string extra
        property int titleSize: 17
        property bool lighter: false
        spacing: 2
        Row {
            width: block.width
            spacing: 8
            Text {
                id: blockLabel
                text: block.label
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.bold: true
                font.capitalization: Font.AllUppercase
                font.letterSpacing: 1.2
                color: block.labelColor
            }
            Text {
                width: block.width - blockLabel.width - 8
                visible: block.extra.length > 0
                text: block.extra
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 11
                color: FixedColors.light(0.7)
            }
        }
        Text {
            width: block.width
            text: block.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: block.titleSize
            font.weight: block.lighter ? Font.Normal : Font.DemiBold
            color: block.lighter ? FixedColors.light(0.8) : FixedColors.onPicture
        }
    }

    Row {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: root.sideInset + 18
        anchors.rightMargin: root.sideInset + 18
        anchors.topMargin: 12
        spacing: 14

        // The channel: logo (or its number), the picture size and the audio codec.
        Column {
            id: badge
            width: (root.bar ? root.bar.logoSize : 64) + 8
            spacing: 4
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.bar ? root.bar.logoSize : 64
                height: width
                Rectangle {
                    objectName: "epgBarNumberFallback"
                    anchors.fill: parent
                    radius: 8
                    visible: logo.status !== Image.Ready
                    color: FixedColors.light(0.08)
                    border.color: FixedColors.light(0.2)
                    Text {
                        anchors.centerIn: parent
                        text: root.bar ? root.bar.channelNumber : ""
                        textFormat: Text.PlainText
                        font.pixelSize: 16
                        font.bold: true
                        font.family: "monospace"
                        color: FixedColors.onPicture
                    }
                }
                Image {
                    id: logo
                    anchors.fill: parent
                    source: root.bar ? root.bar.logoUrl : ""
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    sourceSize.width: width * 2
                    sourceSize.height: height * 2
                }
            }
            Text {
                objectName: "epgBarResolution"
                width: badge.width
                horizontalAlignment: Text.AlignHCenter
                text: root.bar ? root.bar.resolution : ""
                textFormat: Text.PlainText
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 7
                font.pixelSize: 11
                font.family: "monospace"
                color: FixedColors.light(0.8)
            }
            Text {
                width: badge.width
                visible: text.length > 0
                horizontalAlignment: Text.AlignHCenter
                text: root.bar ? root.bar.audioLabel : ""
                textFormat: Text.PlainText
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 7
                font.pixelSize: 10
                color: FixedColors.light(0.6)
            }
        }

        Column {
            id: programmes
            width: content.width - badge.width - content.spacing
                   - (root.compact ? 0 : clockText.width + content.spacing)
            spacing: 6
            Item {
                width: programmes.width
                height: Math.max(nowBlock.implicitHeight, wideStrip.height)
                ProgrammeBlock {
                    id: nowBlock
                    objectName: "epgBarNow"
                    width: parent.width - (root.compact ? 0 : wideStrip.width + 12)
                    label: "ACUM"
                    labelColor: root.bar ? root.bar.nowLabelColor : FixedColors.onPicture
                    title: root.bar ? root.bar.nowTitle : "\u2014"
                    extra: root.bar ? root.bar.nowExtra : ""
                }
                Row {
                    id: wideStrip
                    visible: !root.compact
                    anchors.right: parent.right
                    anchors.top: parent.top
                    spacing: 6
                    Repeater {
                        model: root.bar && !root.compact ? root.bar.chips : null
                        Row {
                            id: wideItem
                            required property int index
                            required property bool isRoute
                            required property string label
                            required property string detail
                            required property bool strong
                            required property color textColor
                            required property color fillColor
                            required property color borderColor
                            spacing: 6
                            Rectangle {
                                visible: wideItem.index > 0
                                width: 1
                                height: 16
                                anchors.verticalCenter: parent.verticalCenter
                                color: FixedColors.light(0.2)
                            }
                            Chip {
                                isRoute: wideItem.isRoute
                                label: wideItem.label
                                detail: wideItem.detail
                                strong: wideItem.strong
                                textColor: wideItem.textColor
                                fillColor: wideItem.fillColor
                                borderColor: wideItem.borderColor
                            }
                        }
                    }
                }
            }
            Row {
                objectName: "epgBarProgress"
                visible: root.bar ? root.bar.showProgress : false
                width: programmes.width
                spacing: 8
                Text {
                    id: elapsed
                    text: root.bar ? root.bar.elapsedText : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.family: "monospace"
                    color: FixedColors.light(0.8)
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: programmes.width - elapsed.width - remaining.width - 16
                    height: 4
                    radius: 2
                    color: FixedColors.light(0.15)
                    Rectangle {
                        width: parent.width * (root.bar ? root.bar.progress : 0)
                        height: parent.height
                        radius: 2
                        color: root.bar ? root.bar.progressColor : FixedColors.amber
                    }
                }
                Text {
                    id: remaining
                    text: root.bar ? root.bar.remainingText : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.family: "monospace"
                    color: FixedColors.light(0.6)
                }
            }
            ProgrammeBlock {
                objectName: "epgBarNext"
                width: programmes.width
                label: "URMEAZĂ"
                labelColor: root.bar ? root.bar.nextLabelColor : FixedColors.onPicture
                title: root.bar ? root.bar.nextTitle : "\u2014"
                extra: root.bar ? root.bar.nextExtra : ""
                titleSize: 15
                lighter: true
            }
            // Compact: the chips wrap, and the clock follows them.
            Flow {
                visible: root.compact
                width: programmes.width
                spacing: 6
                Repeater {
                    model: root.bar && root.compact ? root.bar.chips : null
                    Chip {}
                }
                Text {
                    text: root.bar ? root.bar.clock : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    font.family: "monospace"
                    color: FixedColors.onPicture
                }
            }
        }

        Text {
            id: clockText
            objectName: "epgBarClock"
            visible: !root.compact
            anchors.bottom: programmes.bottom
            text: root.bar ? root.bar.clock : ""
            textFormat: Text.PlainText
            font.pixelSize: 30
            font.family: "monospace"
            color: FixedColors.onPicture
        }
    }
}
