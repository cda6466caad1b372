import QtQuick
import Tarvio.Ui
import Tarvio.Vod

// The episode browser's layout toggle: "Afișare" and the chips Carusel, Studio and Listă. The
// shown layout's chip is lit in the series accent; the keys are the page's (`keyAction`).
Row {
    id: toggle
    // SeriesDetailScreenViewModel.Studio, .List or .Carousel.
    property int layout: SeriesDetailScreenViewModel.Studio
    readonly property bool cosmic: AppPaletteScope.isCosmicScaffold
    readonly property color accent: SeriesBrowseColors.accent(cosmic, AppTheme.palette)
    // (event) → used; (chip) on OK or a click.
    property var keyAction: null
    property var chipAction: null
    spacing: 10

    function chipAt(i) { return i === 0 ? carouselChip : i === 1 ? studioChip : listChip }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "Afișare"
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: Font.Bold
        color: AppTheme.palette.textSecondary
    }
    Chip { id: carouselChip; objectName: "seriesChipCarousel"; chip: 0; value: SeriesDetailScreenViewModel.Carousel; label: "Carusel" }
    Chip { id: studioChip; objectName: "seriesChipStudio"; chip: 1; value: SeriesDetailScreenViewModel.Studio; label: "Studio"; icon: "grid_view" }
    Chip { id: listChip; objectName: "seriesChipList"; chip: 2; value: SeriesDetailScreenViewModel.List; label: "Listă"; icon: "view_list" }

    component Chip: TvFocusable {
        id: chipItem
        property int chip
        property int value
        property string label
        // A line icon; the carousel's three cards are drawn here.
        property string icon
        readonly property bool current: toggle.layout === value
        implicitWidth: content.implicitWidth + 24
        implicitHeight: 34
        focusColor: SeriesBrowseColors.focusRing(toggle.cosmic)
        playSpatialSound: false
        onPressed: if (toggle.chipAction) toggle.chipAction.call(null, chip)
        Keys.onPressed: (event) => {
            if (toggle.keyAction) event.accepted = toggle.keyAction.call(null, event)
        }
        Rectangle {
            anchors.fill: parent
            radius: 17
            color: chipItem.current ? AppTheme.withAlpha(toggle.accent, 0.18)
                                    : SeriesBrowseColors.tileSurface(toggle.cosmic, AppTheme.palette)
            border.width: chipItem.current ? 2 : 1
            // The shown layout reads softer than the focus ring.
            border.color: chipItem.current ? AppTheme.withAlpha(toggle.accent, 0.5)
                                           : AppTheme.palette.divider
            Behavior on color { ColorAnimation { duration: 150 } }
            Behavior on border.color { ColorAnimation { duration: 150 } }
        }
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6
            TvLineIcon {
                visible: chipItem.icon.length > 0
                anchors.verticalCenter: parent.verticalCenter
                kind: chipItem.icon
                size: 16
                color: AppTheme.palette.textPrimary
            }
            Row {
                visible: chipItem.icon.length === 0
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Repeater {
                    model: 3
                    Rectangle {
                        required property int index
                        anchors.verticalCenter: parent.verticalCenter
                        width: index === 1 ? 7 : 3
                        height: index === 1 ? 12 : 9
                        radius: 1
                        color: AppTheme.palette.textPrimary
                    }
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chipItem.label
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: chipItem.current ? Font.Bold : Font.Normal
                color: AppTheme.palette.textPrimary
            }
        }
    }
}
