import QtQuick
import Tarvio.Ui
import Tarvio.Vod

// Stands in for an episode's missing or broken still: a film strip drifting left under a chip
// with the episode's label. One 10 s clock while it is shown; compact in tiles, full in previews.
Item {
    id: placeholder
    objectName: "filmStripPlaceholder"
    property string label
    property bool compact: true
    // Off, the strip rests at `phase` (pictures of one moment).
    property bool animate: true
    property real phase: 0
    readonly property bool cosmic: AppPaletteScope.isCosmicScaffold
    clip: true

    NumberAnimation {
        target: placeholder
        property: "phase"
        from: 0; to: 1
        duration: 10000
        loops: Animation.Infinite
        running: placeholder.animate && placeholder.visible
    }
    FilmStripPainter {
        objectName: "filmStripPainter"
        anchors.fill: parent
        phase: placeholder.phase
        compact: placeholder.compact
        cosmic: placeholder.cosmic
        accent: SeriesBrowseColors.accent(placeholder.cosmic, AppTheme.palette)
        surface: AppTheme.palette.surfaceDark
    }
    // The label box: one line, cut with an ellipsis where the picture is narrower than the label.
    Rectangle {
        objectName: "filmStripChip"
        readonly property int padX: placeholder.compact ? 8 : 12
        readonly property int padY: placeholder.compact ? 4 : 6
        readonly property color accent: SeriesBrowseColors.accent(placeholder.cosmic, AppTheme.palette)
        visible: placeholder.label.length > 0
        anchors.centerIn: parent
        width: chipText.width + 2 * padX
        height: chipText.implicitHeight + 2 * padY
        radius: 6
        color: FixedColors.shade(0.55)
        border.width: 1
        border.color: AppTheme.withAlpha(accent, 0.45)
        Text {
            id: chipText
            objectName: "filmStripLabel"
            anchors.centerIn: parent
            width: Math.max(0, Math.min(implicitWidth, placeholder.width - 2 * parent.padX - 8))
            text: placeholder.label
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: placeholder.compact ? 11 : 14
            font.weight: Font.Bold
            font.letterSpacing: 0.4
            color: FixedColors.light(0.92)
        }
    }
}
