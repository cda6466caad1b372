import QtQuick
import Tarvio.Ui
import Tarvio.Home
import Tarvio.Vod

// The series titles of the selected category, as posters or rows.
VodCataloguePanel {
    id: root
    emptyText: AppStrings.vodNoSeries
    keyPrefix: "series"
    posterDelegate: Component {
        SeriesGridTile {
            required property int index
            required itemId
            required continueWatching
            required title
            required poster
            required year
            required rating
            required property double posterProgress
            progress: posterProgress
            objectName: "series_" + itemId
            services: root.screen ? root.screen.services : null
            tvBrowseStyle: true
            width: root.cellWidth
            height: root.cellHeight
            MouseArea {
                anchors.fill: parent
                onClicked: root.screen.openIndex(parent.index)
            }
        }
    }
}
