import QtQuick
import Tarvio.Ui
import Tarvio.Vod

// The bar above the titles: "Afișare" and the two buttons that switch between the poster grid
// and the list. A button reports its layout on OK or a click (also the one already shown);
// Down hands focus to the titles below. Every other key is left to the traversal around.
Rectangle {
    id: bar
    // VodCatalogueScreenViewModel.PosterGrid or .List.
    property int layout: VodCatalogueScreenViewModel.PosterGrid
    property TvFocusNode gridFocusNode: null
    property var layoutChanged: null
    property var moveDown: null
    readonly property color accent: AppPaletteScope.isCosmicScaffold ? FixedColors.amber : AppTheme.palette.primaryRed
    implicitHeight: 52
    color: FixedColors.shade(0.92)

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: AppTheme.withAlpha(bar.accent, 0.55)
    }

    Row {
        anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
        spacing: 0
        TvLineIcon { kind: "grid_view"; size: 18; color: bar.accent; anchors.verticalCenter: parent.verticalCenter }
        Item { width: 8; height: 1 }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: AppStrings.vodBrowseLayout
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.bold: true
            color: FixedColors.light(0.95)
        }
        Item { width: 12; height: 1 }
        LayoutButton {
            id: gridButton
            objectName: "layoutGridButton"
            value: VodCatalogueScreenViewModel.PosterGrid
            label: AppStrings.vodBrowseGrid
            icon: "grid_view"
            KeyNavigation.right: listButton
        }
        Item { width: 10; height: 1 }
        LayoutButton {
            id: listButton
            objectName: "layoutListButton"
            value: VodCatalogueScreenViewModel.TitleList
            label: AppStrings.vodBrowseList
            icon: "view_list"
            KeyNavigation.left: gridButton
        }
    }
    Component.onCompleted: if (gridFocusNode) gridFocusNode.item = gridButton
    Component.onDestruction: if (gridFocusNode && gridFocusNode.item === gridButton) gridFocusNode.item = null

    component LayoutButton: TvFocusable {
        id: button
        property int value
        property string label
        property string icon
        readonly property bool current: bar.layout === value
        implicitWidth: content.implicitWidth + 28
        implicitHeight: content.implicitHeight + 16
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        focusColor: bar.accent
        onPressed: if (bar.layoutChanged) bar.layoutChanged.call(null, value)
        Keys.onPressed: (event) => {
            if (event.isAutoRepeat) return
            if (event.key === Qt.Key_Down) {
                if (bar.moveDown) bar.moveDown.call(null)
                event.accepted = true
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: button.current ? AppTheme.withAlpha(bar.accent, 0.35) : FixedColors.shade(0.5)
            border.width: button.current ? 2 : 1
            border.color: button.current ? bar.accent : AppTheme.palette.textMuted
            Behavior on color { ColorAnimation { duration: 150 } }
        }
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6
            TvLineIcon { kind: button.icon; size: 18; color: FixedColors.light(0.95); anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: button.current ? Font.ExtraBold : Font.DemiBold
                color: FixedColors.light(0.95)
            }
        }
    }
}
