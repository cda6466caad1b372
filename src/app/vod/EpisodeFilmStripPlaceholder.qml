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
    Rectangle {
        objectName: "filmStripChip"
        visible: placeholder.label.length > 0
        anchors.centerIn: parent
        width: chipText.implicitWidth + (placeholder.compact ? 12 : 20)
        height: chipText.implicitHeight + (placeholder.compact ? 4 : 8)
        radius: height / 2
        color: FixedColors.shade(0.72)
        border.width: 1
        border.color: SeriesBrowseColors.accent(placeholder.cosmic, AppTheme.palette)
        Text {
            id: chipText
            anchors.centerIn: parent
            text: placeholder.label
            textFormat: Text.PlainText
            font.pixelSize: placeholder.compact ? 10 : 14
            font.weight: Font.Bold
            color: FixedColors.onPicture
        }
    }
}
