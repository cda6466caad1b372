import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Home

// The classic home's genre section: "explore by genre" and its rows, the recommendations first.
// Rows 0-39 are focus lanes of the home's coordinator, later ones plain rows; OK on an entry or a
// click opens it. Nothing shows, not even the heading, without a row.
Column {
    id: genre
    // The program's services, for the view models made here.
    property ServiceScope services
    property HomeGenreBrowseSectionViewModel model: HomeGenreBrowseSectionViewModel { services: genre.services }
    property real laneHeight: 180
    property real itemWidth: 110
    property real itemSpacing: 12
    property bool tvLayout: true
    visible: model.shown
    height: model.shown ? implicitHeight : 0
    spacing: 0

    // The page that scrolls the section: rows scrolled well out of it leave the scene (opacity
    // 0: not drawn, still laid out and focusable), so a frame draws the few rows in view, not
    // all forty.
    property Item _scroller: null
    Component.onCompleted: {
        for (let p = genre.parent; p; p = p.parent) {
            if (p instanceof Flickable) { genre._scroller = p; break }
        }
    }

    Text {
        objectName: "genreHeading"
        visible: genre.model.shown
        leftPadding: 16; rightPadding: 16; topPadding: 12; bottomPadding: 6
        readonly property var look: HomeGenreTitleStyle.sectionHeader(genre.tvLayout, AppTheme.palette.accentGold)
        text: AppStrings.exploreByGenre
        textFormat: Text.PlainText
        color: look.color
        font.pixelSize: look.pixelSize
        font.weight: look.weight
        font.letterSpacing: look.letterSpacing
        style: Text.Raised
        styleColor: look.shadowColor
    }

    Repeater {
        model: genre.model.rows
        delegate: Column {
            id: row
            required property string title
            required property int lane
            required property var entries
            required property int index
            width: genre.width
            objectName: "genreRow" + index
            readonly property bool nearView: {
                const s = genre._scroller
                if (!s) return true
                const top = row.mapToItem(s.contentItem, 0, 0).y - s.contentY
                return top + row.height > -s.height && top < 2 * s.height
            }
            opacity: nearView ? 1 : 0
            Text {
                leftPadding: 16; rightPadding: 16; topPadding: 4; bottomPadding: 8
                readonly property var look: HomeGenreTitleStyle.rowTitle(AppTheme.palette.accentGold)
                objectName: "genreRowTitle"
                text: TvDisplayName.line(row.title)
                textFormat: Text.PlainText
                color: look.color
                font.pixelSize: look.pixelSize
                font.weight: look.weight
                font.letterSpacing: look.letterSpacing
                style: Text.Raised
                styleColor: look.shadowColor
            }
            // A focus lane of the coordinator.
            HomeStripFocusLane {
                visible: row.lane >= 0
                width: parent.width
                lane: row.lane
                rows: row.lane >= 0 ? row.entries : null
                itemCount: row.lane >= 0 ? row.entries.count : 0
                itemWidth: genre.itemWidth
                itemSpacing: genre.itemSpacing
                laneHeight: genre.laneHeight
                itemDelegate: laneTile
                onActivated: (index) => genre.model.open(row.index, index)
            }
            Component {
                id: laneTile
                Loader {
                    anchors.fill: parent
                    readonly property var entry: record
                    sourceComponent: entry && entry.isMovie ? movieTile : seriesTile
                }
            }
            // A plain row past the lanes.
            ListView {
                visible: row.lane < 0
                width: parent.width
                height: visible ? genre.laneHeight : 0
                orientation: ListView.Horizontal
                leftMargin: 16; rightMargin: 16
                spacing: genre.itemSpacing
                model: row.lane < 0 ? row.entries : null
                delegate: TvFocusable {
                    id: plainTile
                    required property var model
                    required property int index
                    width: genre.itemWidth
                    height: genre.laneHeight
                    onPressed: genre.model.open(row.index, index)
                    Loader {
                        anchors.fill: parent
                        readonly property var entry: plainTile.model
                        sourceComponent: entry.isMovie ? movieTile : seriesTile
                    }
                }
            }
            Item { width: 1; height: 8 }
        }
    }

    Component {
        id: movieTile
        // Made by a loader whose `entry` is the title's roles.
        MovieGridTile {
            title: entry ? entry.name : ""
            poster: entry ? entry.poster : ""
            services: genre.services
            itemId: entry ? entry.itemId : 0
        }
    }
    Component {
        id: seriesTile
        SeriesGridTile {
            title: entry ? entry.name : ""
            poster: entry ? entry.poster : ""
            services: genre.services
            itemId: entry ? entry.itemId : 0
        }
    }
}
