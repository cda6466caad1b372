import QtQuick
import Tarvio.Ui
import Tarvio.Vod

// The list and carousel layouts' season tabs: one focus holder, the selected season's tab lit
// and, while the holder has focus, ringed. Keys go to `keyAction`; a click to `tapAction`.
FocusScope {
    id: tabs
    property var model: null
    property int selectedIndex: 0
    property var keyAction: null
    property var tapAction: null
    readonly property bool cosmic: AppPaletteScope.isCosmicScaffold
    readonly property color accent: SeriesBrowseColors.accent(cosmic, AppTheme.palette)
    height: 40
    Keys.onPressed: (event) => { if (tabs.keyAction) event.accepted = tabs.keyAction.call(null, event) }
    onSelectedIndexChanged: if (list.count > selectedIndex) list.positionViewAtIndex(selectedIndex, ListView.Contain)

    ListView {
        id: list
        anchors.fill: parent
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        interactive: false
        model: tabs.model
        delegate: Rectangle {
            id: tab
            required property int index
            required property string tabTitle
            required property string focusLabel
            required property bool selected
            readonly property bool ringed: tabs.activeFocus && selected
            objectName: "seasonTab:" + index
            width: tabText.implicitWidth + 32
            height: 40
            radius: 20
            color: selected ? AppTheme.withAlpha(tabs.accent, 0.16)
                            : SeriesBrowseColors.tileSurface(tabs.cosmic, AppTheme.palette)
            border.width: ringed || selected ? 2 : 1
            // Selected reads softer than the focus ring.
            border.color: ringed ? SeriesBrowseColors.focusRing(tabs.cosmic)
                                 : selected ? AppTheme.withAlpha(tabs.accent, 0.5)
                                            : AppTheme.palette.divider
            Text {
                id: tabText
                anchors.centerIn: parent
                text: TvDisplayName.line(tab.tabTitle)
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: tab.selected ? Font.Bold : Font.Normal
                color: tab.selected ? tabs.accent : AppTheme.palette.textPrimary
            }
            TapHandler { onTapped: if (tabs.tapAction) tabs.tapAction.call(null, tab.index) }
        }
    }
}
