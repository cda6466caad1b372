import QtQuick
import Tarvio.Ui
import Tarvio.Home
import Tarvio.Vod

// The movie titles of the selected category, as posters or rows.
VodCataloguePanel {
    id: root
    emptyText: AppStrings.vodNoMovies
    posterDelegate: Component {
        MovieGridTile {
            required property int index
            required title
            required poster
            width: root.cellWidth
            height: root.cellHeight
            MouseArea {
                anchors.fill: parent
                onClicked: root.screen.openIndex(parent.index)
            }
        }
    }
}
