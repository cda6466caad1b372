import QtQuick
import Tarvio.Ui
import Tarvio.Radio

// A chip of the full-screen view's header that leaves for another section, in that section's
// accent; OK and clicks call `action`.
TvFocusable {
    id: chip
    property string label
    property color accent: "transparent"
    property color warm: "transparent"
    property var action: null

    implicitWidth: box.width
    implicitHeight: box.height
    subtleRing: true
    subtleRadius: 14
    focusColor: chip.warm
    playNavSound: false
    onPressed: if (typeof chip.action === "function") chip.action.call(null)

    Rectangle {
        // The accent's soft shadow under the chip.
        x: 0
        y: 2
        width: box.width
        height: box.height
        radius: 14
        color: AppTheme.withAlpha(chip.accent, 0.22)
    }
    Rectangle {
        id: box
        width: text.implicitWidth + 24
        height: text.implicitHeight + 16
        radius: 14
        border.width: 1.1
        border.color: AppTheme.withAlpha(chip.accent, 0.85)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: AppTheme.withAlpha(chip.accent, 0.55) }
            GradientStop { position: 1; color: AppTheme.withAlpha(chip.accent, 0.28) }
        }
        Text {
            id: text
            anchors.centerIn: parent
            text: chip.label
            textFormat: Text.PlainText
            style: Text.Raised
            styleColor: FixedColors.shade(0.53)
            color: FixedColors.light(0.96)
            font.pixelSize: 13
            font.weight: Font.Bold
            font.letterSpacing: 0.2
            elide: Text.ElideRight
        }
    }
}
