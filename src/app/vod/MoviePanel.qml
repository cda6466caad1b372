import QtQuick
import Tarvio.Ui
import Tarvio.Home
import Tarvio.Vod

// The movie titles of the selected category, as posters or rows.
VodCataloguePanel {
    id: root
    emptyText: AppStrings.vodNoMovies
    keyPrefix: "movie"
    posterDelegate: Component {
        MovieGridTile {
            required property int index
            required itemId
            required title
            required poster
            required year
            required rating
            objectName: "movie_" + itemId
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
