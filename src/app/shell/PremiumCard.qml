import QtQuick
import Tarvio.Ui

// The plain content card of the account and profile pages: the child with 16 px inside, on
// the palette's card colour with a hairline divider border.
Rectangle {
    id: card
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width + 32
    implicitHeight: holder.childrenRect.height + 32
    radius: 16
    color: AppTheme.palette.surfaceCard
    border.width: 0.5
    border.color: AppTheme.palette.divider

    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: 16
    }
}
