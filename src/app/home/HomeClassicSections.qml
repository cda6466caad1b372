import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Home

// The classic home's titled lanes under the genre section: poster lanes, the continue lanes,
// the last-channel card, then the channel and favourite lanes. Empty lanes take no space; OK on
// an item opens it through the model.
Column {
    id: sections
    // The program's services, for the view models made here.
    property ServiceScope services
    property HomeClassicSectionsViewModel model: HomeClassicSectionsViewModel { services: sections.services }
    property real laneHeight: 180
    property real itemWidth: 110
    property real itemSpacing: 12
    spacing: 0

    Repeater {
        model: sections.model.upperSections
        delegate: section
    }
    Loader {
        width: sections.width
        active: sections.model.hasLastChannel
        height: active ? 80 : 0
        sourceComponent: lastChannelCard
    }
    Repeater {
        model: sections.model.lowerSections
        delegate: section
    }

    Component {
        id: section
        Column {
            id: strip
            required property int lane
            required property string title
            required property bool channels
            required property bool movies
            required property var items
            width: sections.width
            objectName: "classicLane" + lane
            Text {
                leftPadding: 16; rightPadding: 16; topPadding: 16; bottomPadding: 8
                text: strip.title
                textFormat: Text.PlainText
                color: FixedColors.amberAt(0.85)
                font.pixelSize: 13
                font.letterSpacing: 1.2
            }
            HomeStripFocusLane {
                width: parent.width
                lane: strip.lane
                rows: strip.items
                itemCount: strip.items.count
                itemWidth: strip.channels ? 88 : sections.itemWidth
                itemSpacing: 12
                laneHeight: strip.channels ? 100 : sections.laneHeight
                itemDelegate: strip.channels ? channelTile : strip.movies ? movieTile : seriesTile
                onActivated: (index) => sections.model.open(strip.lane, index)
            }
        }
    }

    // The tiles, made by the lane with its item's roles as `record`.
    Component {
        id: channelTile
        Column {
            anchors.fill: parent
            spacing: 6
            Item {
                width: 48; height: 48
                anchors.horizontalCenter: parent.horizontalCenter
                TvPicture {
                    id: logo
                    anchors.fill: parent
                    address: record ? record.image : ""
                    fillMode: Image.PreserveAspectFit
                }
                // A small screen on a stand while there is no logo.
                Item {
                    anchors.fill: parent
                    visible: !logo.ready
                    Rectangle {
                        x: 4; y: 8; width: 40; height: 28
                        radius: 5
                        color: "transparent"
                        border.width: 3
                        border.color: FixedColors.classicIcon
                    }
                    Rectangle { x: 16; y: 39; width: 16; height: 3; radius: 1.5; color: FixedColors.classicIcon }
                }
            }
            Text {
                width: parent.width
                text: record ? TvDisplayName.line(record.name) : ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 11
                color: "white"
            }
        }
    }
    Component {
        id: movieTile
        MovieGridTile {
            anchors.fill: parent
            title: record ? record.name : ""
            poster: record ? record.image : ""
            services: sections.services
            itemId: record ? record.itemId : 0
        }
    }
    Component {
        id: seriesTile
        SeriesGridTile {
            anchors.fill: parent
            title: record ? record.name : ""
            poster: record ? record.image : ""
            // An episode in progress: how far it got.
            progress: record ? record.progress : 0
            services: sections.services
            itemId: record ? record.itemId : 0
            continueWatching: record ? record.continueWatching : false
        }
    }

    Component {
        id: lastChannelCard
        Item {
            HomeSingleFocusTile {
                id: card
                objectName: "lastChannelCard"
                x: 16
                y: 4
                width: Math.min(sections.width - 32, 420)
                height: 72
                onActivated: sections.model.openLastChannel()
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: FixedColors.classicCard
                    border.width: card.activeFocus ? 2 : 0
                    border.color: AppTheme.palette.accentGold
                    Row {
                        anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                        spacing: 12
                        Text { text: "⇄"; color: FixedColors.amber; font.pixelSize: 26; anchors.verticalCenter: parent.verticalCenter }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            Text { text: "Last Channel"; color: "white"; font.pixelSize: 15; font.bold: true }
                            Text {
                                text: sections.model.lastChannelName
                                textFormat: Text.PlainText
                                color: FixedColors.classicSecondary
                                font.pixelSize: 12
                            }
                        }
                    }
                    Text {
                        anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                        text: "▶"
                        color: "white"
                        font.pixelSize: 18
                    }
                }
            }
        }
    }
}
