import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Home

// The classic home's last activity: the continue card of the home's one pick, as the lane
// `lane` of the home's coordinator (Up from it goes to the lane above or back to the cards,
// Down to the next lane). Nothing shows without a pick.
Column {
    id: section
    // The program's services, for the view models made here.
    property ServiceScope services
    property HomeLastActivitySectionViewModel model: HomeLastActivitySectionViewModel { services: section.services }
    property int lane: HomeLane.heroContinue
    property bool showTitle: false
    property string title: ""
    readonly property alias card: card
    visible: model.shown
    height: model.shown ? implicitHeight : 0

    function coordinator() { return HomeFocusScope.nearestCoordinator() }
    function register() {
        const c = coordinator()
        if (!c) return
        if (section.model.shown) c.registerLane(section.lane, entry)
        else c.unregisterLane(section.lane, entry)
    }
    onVisibleChanged: Qt.callLater.call(null, register)
    Component.onCompleted: Qt.callLater.call(null, register)
    Component.onDestruction: { const c = coordinator(); if (c) c.unregisterLane(section.lane, entry) }

    // The lane's entry node: focus given to it goes on to the card's first button.
    Item {
        id: entry
        objectName: "heroLaneEntry"
        width: 0; height: 0
        onActiveFocusChanged: if (activeFocus) card.focusEntry()
    }
    Text {
        visible: section.showTitle
        leftPadding: 16; rightPadding: 16; topPadding: 4
        text: section.title
        textFormat: Text.PlainText
        color: AppTheme.palette.textPrimary
        font.pixelSize: 18
        font.bold: true
    }
    HomeHeroContinueCard {
        id: card
        objectName: "homeHeroCard"
        x: 16
        width: section.width - 32
        model: section.model.card
        onFocusUpRequested: {
            const c = section.coordinator()
            if (!c || !c.focusUpValue(section.lane)) HomeFocusScope.runFocusNav()
        }
        onFocusDownRequested: {
            const c = section.coordinator()
            if (c) c.focusDownValue(section.lane)
        }
    }
}
