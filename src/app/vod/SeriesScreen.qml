import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Vod

// "/series": the series catalogue by category, as posters or rows.
FocusScope {
    id: root
    objectName: "seriesScreen"
    property alias screenState: vm
    // The program's services, for the view model made here.
    property ServiceScope services
    SeriesScreenViewModel { id: vm; services: root.services }
    Component.onCompleted: vm.start()
    Component.onDestruction: vm.dispose()
    VodCatalogueScreen {
        anchors.fill: parent
        focus: true
        screen: vm
        title: AppStrings.series
        searchHint: AppStrings.vodSearchSeries
        panel: Component { SeriesPanel {} }
    }
}
