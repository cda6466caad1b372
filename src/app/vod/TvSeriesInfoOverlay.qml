import QtQuick
import Tarvio.Ui
import Tarvio.Vod

// The series' information sheet over the episode browser: the poster (or a TV mark), the name,
// the load warning, the details block, the description and cast, and the actions. Back to the
// episodes takes the focus when it opens. It holds no state: the page opens and closes it.
FocusScope {
    id: overlay
    objectName: "seriesInfoOverlay"
    property string name
    property string cover
    property string plot
    property string genre
    property string rating
    property string year
    property string cast
    property string metadataSource
    property string metadataLanguage
    property string loadWarning
    property bool favorite: false
    property bool hasTrailer: false
    property var backAction: null
    property var trailerAction: null
    property var refreshAction: null
    property var favoriteAction: null
    readonly property bool cosmic: AppPaletteScope.isCosmicScaffold
    readonly property color secondary: cosmic ? FixedColors.light(0.72) : AppTheme.palette.textSecondary
    readonly property color accent: cosmic ? FixedColors.amber : AppTheme.palette.primaryRed

    TvFocusTraversal.modal: true
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Backspace || event.key === Qt.Key_Back) {
            event.accepted = true
            if (overlay.backAction) overlay.backAction.call(null)
        }
    }
    onVisibleChanged: if (visible) backButton.forceActiveFocus()
    Component.onCompleted: if (visible) backButton.forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: overlay.cosmic ? FixedColors.shade(0.6) : AppTheme.palette.backgroundDark
        opacity: overlay.cosmic ? 1 : 0.96
    }
    Rectangle {
        id: panel
        anchors { fill: parent; margins: overlay.cosmic ? 48 : 0 }
        radius: overlay.cosmic ? 18 : 0
        color: overlay.cosmic ? AppPaletteScope.cosmicPanelFill : "transparent"
    }
    Row {
        anchors { fill: panel; margins: 40 }
        spacing: 32
        Item {
            width: 200; height: 300
            Rectangle {
                objectName: "infoCoverBox"
                anchors.fill: parent
                visible: !poster.ready
                radius: 12
                color: overlay.cosmic ? AppPaletteScope.cosmicPanelFill : AppTheme.palette.surfaceDark
                TvLineIcon { anchors.centerIn: parent; kind: "tv"; size: 48; color: overlay.secondary }
            }
            TvPicture {
                id: poster
                objectName: "infoPoster"
                anchors.fill: parent
                address: overlay.cover
            }
        }
        Flickable {
            id: body
            width: parent.width - 232
            height: parent.height
            contentHeight: column.implicitHeight
            clip: true
            Column {
                id: column
                width: body.width
                spacing: 14
                Text {
                    objectName: "infoName"
                    width: parent.width
                    text: TvDisplayName.line(overlay.name)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: 30
                    font.weight: Font.Bold
                    color: AppTheme.palette.textPrimary
                }
                Text {
                    objectName: "infoWarning"
                    visible: overlay.loadWarning.length > 0
                    width: parent.width
                    text: overlay.loadWarning
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: overlay.secondary
                }
                ContentDetailMeta {
                    compact: true
                    rating: overlay.rating
                    year: overlay.year
                    genre: overlay.genre
                    source: overlay.metadataSource
                    languageLabel: overlay.metadataLanguage
                }
                Text {
                    visible: overlay.plot.length > 0
                    text: AppStrings.seriesDescription
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: AppTheme.palette.textPrimary
                }
                Text {
                    objectName: "infoPlot"
                    visible: overlay.plot.length > 0
                    width: parent.width
                    text: overlay.plot
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    lineHeight: 1.4
                    color: overlay.secondary
                }
                Text {
                    visible: overlay.cast.length > 0
                    text: AppStrings.seriesCast
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: AppTheme.palette.textPrimary
                }
                Text {
                    objectName: "infoCast"
                    visible: overlay.cast.length > 0
                    width: parent.width
                    text: overlay.cast
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    color: overlay.secondary
                }
                Flow {
                    width: parent.width
                    spacing: 10
                    SeriesInfoButton {
                        objectName: "infoTrailer"
                        visible: overlay.hasTrailer && overlay.trailerAction !== null
                        label: AppStrings.seriesTrailer
                        mark: "▶"
                        accent: overlay.accent
                        onPressed: overlay.trailerAction.call(null)
                    }
                    SeriesInfoButton {
                        objectName: "infoFavorite"
                        label: overlay.favorite ? AppStrings.seriesFavorite : AppStrings.seriesAddFavorite
                        mark: overlay.favorite ? "★" : "☆"
                        markColor: overlay.favorite ? FixedColors.amber : AppTheme.palette.textPrimary
                        accent: overlay.accent
                        onPressed: if (overlay.favoriteAction) overlay.favoriteAction.call(null)
                    }
                    SeriesInfoButton {
                        objectName: "infoRefresh"
                        label: AppStrings.seriesRefresh
                        mark: "⟳"
                        accent: overlay.accent
                        onPressed: if (overlay.refreshAction) overlay.refreshAction.call(null)
                    }
                    SeriesInfoButton {
                        id: backButton
                        objectName: "infoBack"
                        label: AppStrings.seriesBackToEpisodes
                        mark: "←"
                        filled: true
                        accent: overlay.accent
                        onPressed: if (overlay.backAction) overlay.backAction.call(null)
                    }
                }
            }
        }
    }
}
