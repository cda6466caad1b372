import QtQuick
import Tarvio.Ui
import Tarvio.Live

// One channel row: compact (a strip) or card (with the inline preview). Every value comes worked
// out from the list model; the row only draws it. The star is for the pointer only.
Item {
    id: tile
    property int number: 0
    property string listName
    property string qualityLabel
    property string logoUrl
    property string programmeTitle: "\u2014"
    property string timeRange
    property string archivePill
    property bool favorite: false
    property bool selected: false
    property bool previewTarget: false
    property bool focused: false
    property bool showVideo: false
    property bool starting: false
    property bool compact: true
    property bool cinema: AppPaletteScope.isCosmicScaffold
    // The inline picture of the card layout, when the screen gives one.
    property Component video: null
    readonly property bool highlighted: previewTarget || focused
    readonly property bool selectedOnly: selected && !previewTarget
    readonly property color amber: FixedColors.amber
    signal tapped()
    signal starClicked()

    implicitHeight: compact ? 78 : card.implicitHeight + 8

    component ProgrammeBlock: Row {
        id: block
        property bool dense: true
        spacing: 8
        Column {
            width: block.width - (pill.visible ? pill.width + 8 : 0)
            Text {
                width: parent.width
                text: tile.programmeTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: block.dense ? 11.5 : 13
                color: AppTheme.palette.textSecondary
            }
            Text {
                visible: tile.timeRange.length > 0
                width: parent.width
                text: tile.timeRange
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: block.dense ? 10 : 11
                color: AppTheme.palette.textMuted
            }
        }
        Rectangle {
            id: pill
            visible: tile.archivePill.length > 0
            anchors.verticalCenter: parent.verticalCenter
            width: pillText.implicitWidth + 18
            height: 18
            radius: 9
            color: FixedColors.alertFill
            border.color: FixedColors.alert
            Text {
                id: pillText
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: 4
                text: tile.archivePill
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: FixedColors.alertText
            }
            Text { x: 4; anchors.verticalCenter: parent.verticalCenter; text: "\u21BA"; font.pixelSize: 10; color: FixedColors.alertText }
        }
    }
    component QualityPill: Rectangle {
        property bool dense: true
        visible: tile.qualityLabel.length > 0
        width: label.implicitWidth + 10
        height: dense ? 16 : 18
        radius: 4
        color: "transparent"
        border.color: FixedColors.info
        Text {
            id: label
            anchors.centerIn: parent
            text: tile.qualityLabel
            textFormat: Text.PlainText
            font.pixelSize: parent.dense ? 9 : 10
            font.weight: Font.ExtraBold
            color: FixedColors.infoText
        }
    }
    component Star: Item {
        property real iconSize: 22
        width: 40
        height: 40
        Text {
            anchors.centerIn: parent
            text: tile.favorite ? "\u2605" : "\u2606"
            font.pixelSize: parent.iconSize
            color: tile.favorite ? tile.amber : AppTheme.palette.textMuted
        }
        MouseArea { anchors.fill: parent; onClicked: tile.starClicked() }
    }

    // Compact: one strip.
    Rectangle {
        id: strip
        visible: tile.compact
        anchors.fill: parent
        color: tile.highlighted ? FixedColors.amberAt(tile.cinema ? 0.22 : 0.28)
             : tile.selectedOnly ? FixedColors.amberAt(tile.cinema ? 0.20 : 0.22)
             : tile.cinema ? FixedColors.shade(0.18) : "transparent"
        Behavior on color { ColorAnimation { duration: 200 } }
        MouseArea { anchors.fill: parent; onClicked: tile.tapped() }
        Rectangle {
            visible: tile.previewTarget || tile.selectedOnly
            width: 3
            height: parent.height
            color: tile.amber
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: FixedColors.light(0.06) }
        Row {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 2
            anchors.topMargin: 7
            anchors.bottomMargin: 7
            spacing: 0
            Text {
                width: 20
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight
                text: tile.number
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 11
                color: AppTheme.palette.textMuted
            }
            Item { width: 4; height: 1 }
            ChannelLogo { anchors.verticalCenter: parent.verticalCenter; url: tile.logoUrl; size: 36 }
            Item { width: 10; height: 1 }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 20 - 4 - 36 - 10 - compactPill.width - 6 - 40
                spacing: 3
                Text {
                    width: parent.width
                    text: TvDisplayName.line(tile.listName)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: tile.cinema && tile.previewTarget ? FixedColors.amberPale : AppTheme.palette.textPrimary
                }
                ProgrammeBlock { width: parent.width; dense: true }
            }
            Item { width: 6; height: 1 }
            QualityPill { id: compactPill; anchors.verticalCenter: parent.verticalCenter; dense: true }
            Star { anchors.verticalCenter: parent.verticalCenter; iconSize: 22 }
        }
    }

    // Card: the inline preview over the row proper.
    Rectangle {
        id: card
        visible: !tile.compact
        anchors { left: parent.left; right: parent.right; top: parent.top }
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 4
        implicitHeight: cardColumn.implicitHeight
        height: implicitHeight
        radius: 12
        color: tile.cinema ? (tile.previewTarget ? FixedColors.amberAt(0.25)
                                                 : tile.selectedOnly ? FixedColors.light(0.08) : FixedColors.shade(0.25))
                           : AppTheme.palette.surfaceCard
        // Outside the cinema theme the list's current card is outlined too: a remote needs it.
        border.width: tile.cinema ? (tile.previewTarget ? 1.5 : 1) : (tile.previewTarget || tile.selectedOnly ? 2 : 0)
        border.color: tile.cinema ? (tile.previewTarget ? tile.amber : tile.selectedOnly ? FixedColors.light(0.33)
                                                                           : FixedColors.amberAt(0.25))
                                  : tile.previewTarget ? tile.amber : FixedColors.light(0.45)
        MouseArea { anchors.fill: parent; onClicked: tile.tapped() }
        Column {
            id: cardColumn
            width: parent.width
            Item {
                visible: tile.showVideo
                width: parent.width
                height: visible ? width * 9 / 16 : 0
                clip: true
                Loader { anchors.fill: parent; sourceComponent: tile.showVideo ? tile.video : null }
                Rectangle {
                    anchors { top: parent.top; right: parent.right; topMargin: 8; rightMargin: 8 }
                    width: chip.implicitWidth + 12
                    height: 20
                    radius: 10
                    color: FixedColors.shade(0.6)
                    Text { id: chip; anchors.centerIn: parent; text: "Preview"; font.pixelSize: 11; color: FixedColors.onPicture }
                }
            }
            Item {
                visible: !tile.showVideo && tile.starting
                width: parent.width
                height: visible ? 80 : 0
                Rectangle {
                    anchors.centerIn: parent
                    width: parent.width * 0.6
                    height: 3
                    color: FixedColors.light(0.15)
                    Rectangle {
                        id: runner
                        width: parent.width / 4
                        height: parent.height
                        color: tile.amber
                        NumberAnimation on x { from: 0; to: runner.parent.width * 0.75; duration: 900; loops: Animation.Infinite; running: runner.visible }
                    }
                }
            }
            Item {
                width: parent.width
                height: cardRow.implicitHeight + 16
                Row {
                    id: cardRow
                    x: 12
                    y: 8
                    width: parent.width - 24
                    spacing: 12
                    ChannelLogo { anchors.verticalCenter: parent.verticalCenter; url: tile.logoUrl; size: 48 }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 48 - 12 - cardPill.width - 8 - 40 - 12
                        spacing: 4
                        Text {
                            width: parent.width
                            text: tile.number + ". " + TvDisplayName.line(tile.listName)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            color: tile.cinema && tile.previewTarget ? FixedColors.amberPale : AppTheme.palette.textPrimary
                        }
                        ProgrammeBlock { width: parent.width; dense: false }
                    }
                    QualityPill { id: cardPill; anchors.verticalCenter: parent.verticalCenter; dense: false }
                    Star { anchors.verticalCenter: parent.verticalCenter; iconSize: 24 }
                }
            }
        }
    }
}
