import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Vod

// "/movies": the movies catalogue by category, as posters or rows.
FocusScope {
    id: root
    objectName: "moviesScreen"
    property alias screenState: vm
    // The program's services, for the view model made here.
    property ServiceScope services
    MoviesScreenViewModel { id: vm; services: root.services }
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
