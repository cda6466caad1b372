import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Sports

// The today tab: the loading or error text, the empty state, or the programme list.
Item {
    id: screen
    property ServiceScope services
    property var registerContentFocus: null
    signal focusTabBar()
    property SportsProgramListViewModel model: SportsProgramListViewModel {
        services: screen.services
    }

    Text {
        objectName: "sportsTodayState"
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
        sourceComponent: SportsProgramList {
            page: screen.model
            registerContentFocus: screen.registerContentFocus
            onFocusTabBar: screen.focusTabBar()
        }
    }
}
