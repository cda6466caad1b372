import QtQuick
import Tarvio.Shell
import Tarvio.Ui

// The side rail's background panel around the rail column: warm and gold-edged with the cinema
// chrome (translucent over the cosmic backdrop), else deep blue with a cyan edge and a sheen.
Item {
    id: panel
    property bool cinema: false
    property bool cosmic: false
    default property alias content: holder.data

    // The glows to the right of the panel.
    SoftShadow {
        readonly property real grow: reach()
        x: (panel.cinema ? 5 : 6) - grow; y: -grow
        width: panel.width + 2 * grow; height: panel.height + 2 * grow
        cornerRadius: 0
        blur: panel.cinema ? 28 : 24
        color: panel.cinema ? FixedColors.amberAt(0.07) : AppTheme.withAlpha(FixedColors.cosmicBlue, 0.16)
    }
    SoftShadow {
        visible: !panel.cinema
        readonly property real grow: reach()
        x: 8 - grow; y: -grow
        width: panel.width + 2 * grow; height: panel.height + 2 * grow
        cornerRadius: 0
        blur: 32
        color: AppTheme.withAlpha(FixedColors.cosmicViolet, 0.08)
    }
    Rectangle {
        objectName: "shellPanelFill"
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: panel.cinema ? AppTheme.withAlpha(FixedColors.cinemaRailTop, panel.cosmic ? 0.251 : 1) : FixedColors.railTop }
            GradientStop { position: 0.5; color: panel.cinema ? AppTheme.withAlpha(FixedColors.cinemaRailMiddle, panel.cosmic ? 0.384 : 1) : FixedColors.railMiddle }
            GradientStop { position: 1; color: panel.cinema ? AppTheme.withAlpha(FixedColors.cinemaRailBottom, panel.cosmic ? 0.451 : 1) : FixedColors.railBottom }
        }
    }
    Rectangle {
        objectName: "shellPanelEdge"
        anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
        width: panel.cinema ? 1 : 2
        color: panel.cinema ? FixedColors.amberAt(0.22) : AppTheme.withAlpha(FixedColors.cosmicBlue, 0.42)
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    // The sheen over the rail column.
    Rectangle {
        visible: !panel.cinema
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: parent.height * 0.7
        gradient: Gradient {
            GradientStop { position: 0; color: FixedColors.light(0.09) }
            GradientStop { position: 1; color: FixedColors.light(0) }
        }
    }
}
