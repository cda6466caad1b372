import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Sports

// The live-now tab: the loading or error text, the empty state, or the live grid.
Item {
    id: screen
    property ServiceScope services
    property var registerContentFocus: null
    signal focusTabBar()
    property SportsLiveGridViewModel model: SportsLiveGridViewModel {
        services: screen.services
        windowWidth: screen.Window.window ? screen.Window.window.width : screen.width
    }

    Text {
        objectName: "sportsLiveState"
        anchors.centerIn: parent
        visible: screen.model.shown === SportsTabContent.Loading
                 || screen.model.shown === SportsTabContent.Error
        text: screen.model.stateText
        textFormat: Text.PlainText
        color: TvTheme.palette.textSecondary
        font.pixelSize: 15
    }
    SportsEmptyState {
        anchors.fill: parent
        visible: screen.model.shown === SportsTabContent.Empty
        text: screen.model.stateText
    }
    Loader {
        anchors.fill: parent
        active: screen.model.shown === SportsTabContent.Content
        sourceComponent: SportsLiveGrid {
            page: screen.model
            registerContentFocus: screen.registerContentFocus
            onFocusTabBar: screen.focusTabBar()
        }
    }
    SportHubChannelPickerView {
        anchors.fill: parent
        picker: screen.model.picker
    }
}
