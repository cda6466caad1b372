import QtQuick
import Tarvio.Ui
import Tarvio.Vod

// "NOU", "ÎN CURS" or "VĂZUT" in the status's colour (kind in that order).
Text {
    id: status
    property int kind: 0
    readonly property bool cosmic: AppPaletteScope.isCosmicScaffold
    textFormat: Text.PlainText
    font.pixelSize: 9
    font.weight: Font.Bold
    color: kind === 2 ? FixedColors.greenAccent
         : kind === 1 ? SeriesBrowseColors.accent(status.cosmic, AppTheme.palette)
         : AppTheme.palette.textSecondary
    opacity: kind === 2 ? 0.85 : 1
}
