import QtQuick
import Tarvio.Ui

// One channel of the quick list: the logo, "<number>. <name>" with its quality badge, the
// programme on air with its time and progress, and at the right the preview, focus or current
// mark.
Item {
    id: row
    property string title
    property string logo
    property string badge
    property string programme
    property string programmeTime
    property real progress: 0
    property bool current: false
    property bool focused: false
    property bool previewing: false
    signal tapped()
    height: 88

    Rectangle {
        anchors.fill: parent
        anchors.margins: 4
        radius: 12
        color: row.focused || row.previewing ? FixedColors.light(0.1) : FixedColors.light(0.04)
        border.width: row.focused || row.previewing ? 2 : 0
        border.color: TvTheme.focusColor
    }
    ChannelLogo {
        id: logoItem
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        size: 44
        url: row.logo
    }
    Column {
        anchors.left: logoItem.right
        anchors.leftMargin: 12
        anchors.right: mark.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Row {
            width: parent.width
            spacing: 6
            Text {
                width: Math.min(implicitWidth, parent.width - (badgePill.visible ? badgePill.width + 6 : 0))
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: row.focused ? 16 : 15
                font.weight: row.focused ? Font.Bold : Font.Medium
                color: row.focused ? FixedColors.onPicture : AppTheme.palette.textPrimary
            }
            Rectangle {
                id: badgePill
                visible: row.badge.length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: badgeText.implicitWidth + 10
                height: 16
                radius: 8
                color: AppTheme.palette.accentGold
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: row.badge
                    textFormat: Text.PlainText
                    font.pixelSize: 9
                    font.weight: Font.Bold
                    color: FixedColors.onPicture
                }
            }
        }
        Text {
            width: parent.width
            text: row.programme
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            color: AppTheme.palette.textSecondary
        }
        Text {
            visible: row.programmeTime.length > 0
            text: row.programmeTime
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: AppTheme.palette.textMuted
        }
        Rectangle {
            visible: row.progress > 0
            width: parent.width
            height: 3
            radius: 1.5
            color: FixedColors.light(0.15)
            Rectangle {
                width: parent.width * Math.min(1, row.progress)
                height: parent.height
                radius: parent.radius
                color: AppTheme.palette.accentGold
            }
        }
    }
    Item {
        id: mark
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        TvLineIcon {
            anchors.centerIn: parent
            visible: row.previewing
            kind: "play_circle"
            size: 22
            color: TvTheme.focusColor
        }
        TvLineIcon {
            anchors.centerIn: parent
            visible: !row.previewing && row.focused
            kind: "play"
            size: 18
            color: FixedColors.onPicture
        }
        Rectangle {
            anchors.centerIn: parent
            visible: !row.previewing && !row.focused && row.current
            width: 8
            height: 8
            radius: 4
            color: AppTheme.palette.accentGold
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.tapped()
    }
}
