import QtQuick
import Tarvio.Ui
import Tarvio.Vod

// The watched share of an episode under way, in the series accent over the divider.
Rectangle {
    id: bar
    objectName: "episodeProgress"
    property real progress: 0
    radius: height / 2
    color: AppTheme.palette.divider
    Rectangle {
        width: parent.width * Math.max(0, Math.min(1, bar.progress))
        height: parent.height
        radius: parent.radius
        color: SeriesBrowseColors.accent(AppPaletteScope.isCosmicScaffold, AppTheme.palette)
    }
}
