import QtQuick
import Tarvio.Shell
import Tarvio.Ui

// The brand lockup at the top of the side rail: the mark alone on the compact rail, the mark
// with the name and "PREMIUM TV" on the extended one; gold with the cinema chrome, blue otherwise.
Item {
    id: header
    property bool extended: false
    property bool cinema: false
    readonly property real markSize: extended ? 48 : 40
    readonly property color gold: FixedColors.amber
    readonly property color blue: FixedColors.cosmicBlue

    implicitWidth: extended ? lockup.implicitWidth + 20 : markSize
    height: extended ? 84 : 62

    // The compact rail: the mark only.
    Loader {
        objectName: "brandCompactMark"
        active: !header.extended
        visible: active
        anchors.centerIn: parent
        sourceComponent: header.cinema ? emblemMark : logoMark
    }

    Row {
        id: lockup
        objectName: "brandLockup"
        visible: header.extended
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Item {
            id: markBox
            width: markLoader.item ? markLoader.width : header.markSize
            height: header.markSize
            SoftShadow {
                readonly property real grow: reach()
                x: -grow; y: -grow
                width: parent.width + 2 * grow
                height: parent.height + 2 * grow
                cornerRadius: 12
                blur: 14
                color: header.cinema ? AppTheme.withAlpha(header.gold, 0.28) : AppTheme.withAlpha(header.blue, 0.22)
            }
            Loader {
                id: markLoader
                active: header.extended
                sourceComponent: header.cinema ? emblemMark : logoMark
            }
        }
        Column {
            // The words keep to the rail's 10 px right inset: the wide emblem leaves the cinema
            // name less room than its letters take, so they step down to fit.
            readonly property real room: header.width - 2 * lockup.anchors.leftMargin - markBox.width - lockup.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            scale: width > 0 && room > 0 ? Math.min(1, room / width) : 1
            transformOrigin: Item.Left
            // The line is the text; the label's room for its glow reaches past it.
            Item {
                objectName: "brandNameLine"
                width: nameLabel.implicitWidth - 4 * nameLabel.glowBlur
                height: nameLabel.implicitHeight - 4 * nameLabel.glowBlur
                GradientLabel {
                    id: nameLabel
                    objectName: "brandName"
                    x: -2 * glowBlur
                    y: -2 * glowBlur
                    width: implicitWidth
                    height: implicitHeight
                    text: header.cinema ? "QOR CINEMA" : "TARVIO"
                    pixelSize: header.cinema ? 13 : 15
                    weight: 800
                    letterSpacing: header.cinema ? 4.5 : 6.5
                    colors: header.cinema ? [AppTheme.withAlpha(header.gold, 0.95)]
                                          : [FixedColors.cosmicBlueLight, header.blue, FixedColors.cosmicBlueDeep]
                    glowColor: header.cinema ? AppTheme.withAlpha(header.gold, 0.35) : AppTheme.withAlpha(header.blue, 0.533)
                    glowBlur: 12
                }
            }
            Text {
                objectName: "brandTagline"
                text: "PREMIUM TV"
                textFormat: Text.PlainText
                color: header.cinema ? AppTheme.withAlpha(header.gold, 0.45) : AppTheme.withAlpha(header.blue, 0.55)
                font.pixelSize: 8
                font.weight: Font.DemiBold
                font.letterSpacing: 2.2
            }
        }
    }

    Component {
        id: emblemMark
        SaturnBrandEmblem { height: header.markSize; width: implicitWidth }
    }
    Component {
        id: logoMark
        BrandLogo { size: header.markSize; showTagline: false; painted: true }
    }
}
