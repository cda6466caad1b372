import QtQuick
import Tarvio.Vod
import Tarvio.Ui

// The movie player's play list in compact landscape form: a dimmed picture that closes the
// panel on a tap, and on the right the list title, a close cross and one row per item, the
// playing one marked.
Item {
    id: root
    property MobileLandscapeBrowsePanelState panel

    Rectangle {
        objectName: "landscapeDim"
        anchors.fill: parent
        color: FixedColors.shade(0.35)
        MouseArea {
            anchors.fill: parent
            onClicked: if (root.panel) root.panel.close()
        }
    }

    Rectangle {
        id: sheet
        objectName: "landscapePanel"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: root.panel ? root.panel.panelWidth(root.width) : 220
        gradient: Gradient {
            GradientStop { position: 0; color: AppTheme.withAlpha(TvTheme.palette.backgroundDark, 0.55) }
            GradientStop { position: 1; color: AppTheme.withAlpha(TvTheme.palette.backgroundElevated, 0.88) }
        }
        // Taps on the panel stay on it.
        MouseArea { anchors.fill: parent }
        Rectangle {
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 1
            color: root.panel ? root.panel.edgeColor : FixedColors.light(0.2)
        }

        Item {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 12
            height: 36
            Text {
                objectName: "landscapeTitle"
                anchors.left: parent.left
                anchors.right: closeButton.left
                anchors.verticalCenter: parent.verticalCenter
                text: root.panel ? root.panel.title : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: FixedColors.onPicture
                font.pixelSize: 16
                font.bold: true
            }
            Item {
                id: closeButton
                objectName: "landscapeClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                TvLineIcon {
                    anchors.centerIn: parent
                    kind: "close"
                    color: FixedColors.onPicture
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: if (root.panel) root.panel.close()
                }
            }
        }

        ListView {
            objectName: "landscapeRows"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            anchors.margins: 8
            clip: true
            spacing: 4
            model: root.panel ? root.panel.rows : null
            delegate: Rectangle {
                id: row
                required property string label
                required property int itemIndex
                required property bool current
                width: ListView.view ? ListView.view.width : 0
                height: rowText.implicitHeight + 16
                radius: 8
                color: row.current && root.panel ? root.panel.currentRowColor : "transparent"
                Text {
                    id: rowText
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    text: row.label
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: row.current ? FixedColors.onPicture : FixedColors.light(0.82)
                    font.pixelSize: 14
                    font.weight: row.current ? Font.Bold : Font.Medium
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: if (root.panel) root.panel.select(row.itemIndex)
                }
            }
        }
    }
}
