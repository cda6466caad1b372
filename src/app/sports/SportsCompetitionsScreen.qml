import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Sports

// The competitions tab: the loading text, then the grid of competitions, with the World Cup's
// hero above it inside the World Cup window.
Item {
    id: screen
    property ServiceScope services
    property var registerContentFocus: null
    signal focusTabBar()
    property SportsCompetitionsViewModel model: SportsCompetitionsViewModel {
        services: screen.services
        windowWidth: screen.Window.window ? screen.Window.window.width : screen.width
    }

    Text {
        objectName: "sportsCompetitionsState"
        anchors.centerIn: parent
        visible: screen.model.loading
        text: screen.model.loadingText
        textFormat: Text.PlainText
        color: TvTheme.palette.textSecondary
        font.pixelSize: 15
    }
    Column {
        anchors.fill: parent
        visible: !screen.model.loading
        spacing: 10
        SportsWorldCupCompetitionHero {
            objectName: "sportsWorldCupHero"
            x: 5
            width: parent.width - 10
            visible: screen.model.heroShown
            height: visible ? 184 : 0
            name: screen.model.hero.name
            badge: screen.model.hero.badge
            picture: screen.model.hero.picture
            blurredBadge: screen.model.hero.blurredBadge
            onActivated: screen.model.chooseHero()
        }
        Loader {
            width: parent.width
            height: parent.height - (screen.model.heroShown ? 194 : 0)
            active: !screen.model.loading
            sourceComponent: SportsCompetitionGrid {
                page: screen.model
                registerContentFocus: screen.registerContentFocus
                onFocusTabBar: screen.focusTabBar()
            }
        }
    }
}
