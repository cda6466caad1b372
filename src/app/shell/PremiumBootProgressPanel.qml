import QtQuick
import Tarvio.Shell
import Tarvio.Ui

// The splash's progress: the status line, a wavy gradient bar, the percentage and the four
// section badges that light up as the start-up passes their thresholds.
Column {
    id: panel
    property real progress: 0
    property real seconds: 0
    property string label: ""
    // The badges' labels in section order; the model's default language when left empty.
    property var sectionLabels: []
    readonly property var glyphs: ["\u2714", "\u25c9", "\u25b6", "\u25a3"]
    spacing: 0
    leftPadding: 24
    rightPadding: 24

    PremiumBootProgressPanelViewModel {
        id: numbers
        progress: panel.progress
        seconds: panel.seconds
    }
    Binding {
        target: numbers
        property: "labels"
        value: panel.sectionLabels
        when: panel.sectionLabels.length === 4
    }

    Text {
        objectName: "splashStatus"
        width: panel.width - 48
        horizontalAlignment: Text.AlignHCenter
        text: panel.label.toUpperCase()
        textFormat: Text.PlainText
        color: FixedColors.light(0.72)
        font.pixelSize: 11
        font.letterSpacing: 2.0
    }
    Item { width: 1; height: 10 }
    Item {
        width: panel.width - 48
        height: 14
        // Taller than the bar by its glow's reach on both sides.
        WavyProgressBar {
            objectName: "bootBar"
            y: -9
            width: parent.width
            height: parent.height + 18
            progress: panel.progress
            seconds: panel.seconds
        }
    }
    Item { width: 1; height: 4 }
    Text {
        objectName: "bootPercent"
        width: panel.width - 48
        horizontalAlignment: Text.AlignRight
        text: numbers.percentText
        textFormat: Text.PlainText
        color: FixedColors.amberAt(0.85)
        font.pixelSize: 11
        font.weight: Font.DemiBold
        font.letterSpacing: 1.0
    }
    Item { width: 1; height: 16 }
    Row {
        id: badges
        width: panel.width - 48
        readonly property real connector: Math.max(0, (width - 4 * 76) / 3)
        Repeater {
            model: numbers.sections
            Row {
                id: slot
                required property int index
                required property string name
                required property string label
                required property color colour
                required property int badgeState
                required property real level
                required property bool connectorLit
                Item {
                    visible: slot.index > 0
                    width: visible ? badges.connector : 0
                    height: 38
                    SoftShadow {
                        readonly property real grow: reach()
                        visible: line.lit
                        x: -grow
                        y: line.y - grow
                        width: line.width + 2 * grow
                        height: line.height + 2 * grow
                        cornerRadius: 1
                        blur: 6
                        color: FixedColors.amberAt(0.32)
                    }
                    Rectangle {
                        id: line
                        readonly property bool lit: slot.connectorLit
                        objectName: "bootConnector_" + slot.name
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 2
                        radius: 1
                        opacity: lit ? numbers.connectorOpacity : 1
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: line.lit ? FixedColors.amber : FixedColors.light(0.08) }
                            GradientStop { position: 1; color: line.lit ? AppTheme.withAlpha(FixedColors.cosmicLilac, 0.7) : FixedColors.light(0.08) }
                        }
                    }
                }
                Column {
                    id: section
                    objectName: "bootSection_" + slot.name
                    readonly property int badgeState: slot.badgeState
                    readonly property real level: slot.level
                    width: 76
                    spacing: 6
                    Rectangle {
                        id: disc
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 38
                        height: 38
                        radius: 19
                        // The glow: none while waiting; its strength follows the badge's level
                        // (the blur is held at 10 while loading rather than breathing with it,
                        // so the blurred picture is not made again every frame).
                        SoftShadow {
                            readonly property real grow: reach()
                            z: -1
                            visible: section.badgeState !== BootSectionState.Waiting
                            x: -grow
                            y: -grow
                            width: disc.width + 2 * grow
                            height: disc.height + 2 * grow
                            cornerRadius: 19
                            blur: section.badgeState === BootSectionState.Done ? 14 : 10
                            spread: section.badgeState === BootSectionState.Done ? 1 : 0
                            color: AppTheme.withAlpha(slot.colour, 0.55)
                            opacity: section.level
                        }
                        color: AppTheme.withAlpha(slot.colour, 0.22 * parent.level)
                        border.width: parent.badgeState === BootSectionState.Done ? 1.8 : 1.2
                        border.color: AppTheme.withAlpha(slot.colour, parent.level)
                        Behavior on color { ColorAnimation { duration: 320; easing.type: Easing.OutCubic } }
                        Text {
                            anchors.centerIn: parent
                            text: panel.glyphs[slot.index]
                            color: AppTheme.withAlpha(slot.colour, section.level)
                            font.pixelSize: 18
                        }
                    }
                    Text {
                        objectName: "bootSectionLabel"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 76
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        text: slot.label
                        textFormat: Text.PlainText
                        color: FixedColors.light(0.55 + 0.35 * parent.level)
                        font.pixelSize: 9
                        font.weight: parent.badgeState === BootSectionState.Done ? Font.DemiBold : Font.Normal
                    }
                }
            }
        }
    }
}
