import QtQuick
import Tarvio.Ui
import Tarvio.Vod

// "/movies": the movies catalogue by category, as posters or rows.
FocusScope {
    id: root
    objectName: "moviesScreen"
    property alias screenState: vm
    MoviesScreenViewModel { id: vm }
    Component.onCompleted: vm.start()
    Component.onDestruction: vm.dispose()
    VodCatalogueScreen {
        anchors.fill: parent
        focus: true
        screen: vm
        title: AppStrings.movies
        searchHint: AppStrings.vodSearchMovies
        panel: Component { MoviePanel {} }
    }
}
